// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filenames.h"

#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qfile {

QString Normalize(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString Absolute(const QString& path) {
    const QString p = Normalize(path);
    // An empty name, or one holding a NUL, gives the empty string, and every later step keeps it
    // empty.
    if (p.isEmpty() || p.contains(QChar(0))) return {};
    // Only a leading "/" makes a path absolute: Qt would also take ":name" as absolute, a resource.
    if (p.startsWith(u'/')) return p;
    return ProgramFolder() + p;
}

namespace {
// Case-insensitive lookup of one name inside an existing folder.
QString matchIn(const QString& folder, const QString& name) {
    QDir dir(folder);
    if (!dir.exists()) return {};
    // Hidden and system entries count too; the first case-insensitive match in the listing's order
    // wins.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return {};
}
} // namespace

QString Resolve(const QString& path) {
    const QString abs = Absolute(path);
    // An exact existing name is taken as it is, with no folder listing.
    if (abs.isEmpty() || QFileInfo::exists(abs)) return abs;
    // Walk the components, replacing each missing one by its case-insensitive match.
    const bool rooted = abs.startsWith(u'/');
    // SkipEmptyParts makes "//" act as one separator.
    const QStringList parts = abs.split(u'/', Qt::SkipEmptyParts);
    QString cur = rooted ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        QString next = cur + parts[i];
        if (!QFileInfo::exists(next)) {
            // Only an unrooted path has an empty cur, so its first component is searched in the
            // current folder.
            const QString m = matchIn(cur.isEmpty() ? QStringLiteral(".") : cur, parts[i]);
            // One component with no match gives back the whole unresolved path, never a partly
            // resolved one.
            if (m.isEmpty()) return abs;
            next = cur + m;
        }
        // For example, "/a/B" with only "b" on disk goes "/" to "/a/" to "/a/b".
        cur = i + 1 < parts.size() ? next + u'/' : next;
    }
    return cur;
}

QString ForWriting(const QString& path) {
    const QString abs = Absolute(path);
    if (abs.isEmpty()) return abs;
    const QString folder = Resolve(FolderOf(abs));
    const QString name = NameOf(abs);
    const QString m = matchIn(folder, name);
    // Resolve drops a folder's closing "/" once it has had to match a component, so it is added
    // back here.
    return (folder.endsWith(u'/') ? folder : folder + u'/') + (m.isEmpty() ? name : m);
}

QByteArray SystemName(const QString& path) {
    return path.contains(QChar(0)) ? QByteArray() : QFile::encodeName(path);
}

QString FolderOf(const QString& path) {
    const QString p = Normalize(path);
    const qsizetype i = p.lastIndexOf(u'/');
    return i < 0 ? QString() : p.left(i + 1);
}

QString NameOf(const QString& path) {
    const QString p = Normalize(path);
    // With no "/", lastIndexOf gives -1, so the whole string is the name.
    return p.mid(p.lastIndexOf(u'/') + 1);
}

} // namespace qfile
