#pragma once
// Texts of the installation that the splash and the About box show. They are
// kept here, in one place, so that an installation can change them.

#include <QString>

namespace shell {

// The program's own title (message boxes without a title of their own).
inline QString programTitle()
{
    return QStringLiteral("Tavrilo");
}
// The notice line of the splash and the About box.
inline QString noticeText()
{
    return QStringLiteral("Copyright (c) Orvanta. All rights reserved.");
}
// The family's tagline and the maker's name and location, on the splash.
inline QString familyTagline()
{
    return QStringLiteral("Job-Cost Management Software");
}
inline QString makerText()
{
    return QStringLiteral("Orvanta Software, Calgary, Alberta");
}

} // namespace shell
