#pragma once
// Readable failure messages for Qt texts in the browse list's tests.

#include "support/QtPrinters.h"

#include <QString>
#include <QStringList>
#include <ostream>
