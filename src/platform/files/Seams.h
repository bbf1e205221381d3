#pragma once

#include "platform/files/Testing.h"

#include <QString>

// The layer's side of the test seams of Testing.h: what each seam answers for
// a folder, a name or a write. Not for use outside the layer.
namespace files::detail {

// The errno with which listing this folder must fail (0: none).
int listFaultFor(const QString& nativeFolder);

// The errno with which opening this folder, or examining this name, must fail (0: none).
int examineFaultFor(const QString& nativePath);

// Tells the test seam that `nativeFolder` is held open for `step`.
void noteFolderOpened(const QString& nativeFolder, testing::FolderStep step);

// The errno with which this step of naming a file in this folder must fail (0: none).
int namingFaultFor(testing::NamingStep step, const QString& nativeFolder);

// The errno with which the test seam wants writes to this file to fail (0: none).
int writeFaultFor(const QString& nativePath);

} // namespace files::detail
