// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// A source as table Data compares it: Source is COLLATE NOCASE, which folds ASCII letters only.
QString nocaseKey(const QString& s);

// The sources a project has, compared as the database does. Records of any other source are stored,
// but no window shows or deletes them, so storing them is asked first.
class KnownSources {
public:
    explicit KnownSources(const QStringList& names);
    bool known(const QString& source) const { return keys_.contains(nocaseKey(source)); }

private:
    QSet<QString> keys_;
};

// The open project's sources in list order.
QStringList ProjectSources();

// How many unknown sources a question names before ", ...".
constexpr int NamedUnknownSources = 5;
