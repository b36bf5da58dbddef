// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/knownsources.h"

#include "project/modgw.h"

// Only ASCII A to Z are lowered, so "MW-1" becomes "mw-1" while a letter such as "Ä" keeps its
// case.
QString nocaseKey(const QString& s) {
    QString k = s;
    for (QChar& c : k)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return k;
}

KnownSources::KnownSources(const QStringList& names) {
    for (const QString& s : names)
        keys_.insert(nocaseKey(s));
}

QStringList ProjectSources() {
    const ModGW& m = modgw();
    QStringList sources;
    // The table is indexed from 1 and column 1 holds each source's name; with NumSources 0 the
    // list is empty.
    for (int i = 1; i <= m.NumSources; ++i)
        sources << m.SourceTable[i][1];
    return sources;
}
