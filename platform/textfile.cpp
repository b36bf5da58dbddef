// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textfile.h"

#include "platform/filenames.h"
#include "platform/progfolder.h"
#include "platform/qmerror.h"
#include "platform/uiservice.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qtext {

QString Decode(const QByteArray& bytes) {
    // The mark is dropped here, once: a second one is text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
        return s;
    }
    return QString::fromLatin1(bytes);
}

namespace {
// The reader drops one leading mark, so a text that begins with U+FEFF gets one more in front.
QByteArray utf8(const QString& text) {
    QByteArray b = text.toUtf8();
    if (text.startsWith(QChar(0xFEFF))) b.prepend("\xEF\xBB\xBF");
    return b;
}
} // namespace

QByteArray Encode(const QString& text) {
    bool plain = true;
    for (QChar c : text) {
        if (c.unicode() > 0xFF) return utf8(text);
        if (c.unicode() > 0x7F) plain = false;
    }
    const QByteArray latin1 = text.toLatin1();
    // Latin-1 bytes that happen to be valid UTF-8 would read back as other text.
    if (plain || Decode(latin1) == text) return latin1;
    return utf8(text);
}

QStringList SplitLines(const QString& text) {
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) out << text.mid(start);
    return out;
}

QStringList ReadLines(const QString& path) {
    QFile f(qfile::Resolve(path));
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) raiseError(qmerr::FileNotFound, path);
    return SplitLines(Decode(f.readAll()));
}

QByteArray ReadBytes(const QString& path) {
    QFile f(qfile::Resolve(path));
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) raiseError(qmerr::FileNotFound, path);
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) raiseError(qmerr::FileNotFound, path);
    return bytes;
}

WholeFile::WholeFile(const QString& path) {
    const int fd = path.isEmpty() ? -1 : ::open(qfile::SystemName(qfile::Resolve(path)).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // Large pages: a page fault for every few kilobytes of a large buffer costs more than the
        // reading pass. Plain reads, not a mapping of the file: a file cut short or a medium gone
        // while it is read must end in an error, not stop the program.
        const size_t size = size_t(st.st_size);
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            ::madvise(p, size, MADV_HUGEPAGE);
            data_ = static_cast<char*>(p);
            capacity_ = size;
            while (size_t(size_) < size) {
                const ssize_t got = ::read(fd, data_ + size_, size - size_t(size_));
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) {
                    ::close(fd);
                    raiseError(qmerr::FileNotFound, path);
                }
                if (got == 0) break; // shorter than when it was measured: what is there is read
                size_ += got;
            }
        }
    }
    if (fd >= 0) ::close(fd);
    if (capacity_ > 0) return;
    copy_ = ReadBytes(path);
    size_ = copy_.size();
}

WholeFile::~WholeFile() {
    if (capacity_ > 0) ::munmap(data_, capacity_);
}

namespace {
QByteArray linesText(const QStringList& lines) {
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return Encode(text);
}

int writeErrorNumber(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG ? qmerr::DiskFull : qmerr::PathFileAccess;
}

// Writes every byte, however the system splits the write: 0, or the error number of the failure.
int writeAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return writeErrorNumber(n < 0 ? errno : ENOSPC);
        p += n;
        left -= size_t(n);
    }
    return 0;
}
} // namespace

// ---- pending files

namespace {

const QLatin1String PendingMark(".qmpending-");
const QLatin1String OldMark(".qmold-");
const QLatin1String NotePrefix("qmcommit-");
// A note names a file a line; no set of ours comes near this.
constexpr off_t MaxNoteBytes = 1 << 20;

int pendingCount = 0;

void step() {
    if (saveStepHook()) saveStepHook()();
}

QByteArray nativeName(const QString& path) { return qfile::SystemName(path); }

int renameFile(const QString& from, const QString& to) {
    if (renameFaultHook())
        if (const int fault = renameFaultHook()()) return errno = fault, -1;
    return ::rename(nativeName(from).constData(), nativeName(to).constData());
}

// A share that fails its renames fails its links too.
int linkFile(const QString& from, const QString& to) {
    if (renameFaultHook())
        if (const int fault = renameFaultHook()()) return errno = fault, -1;
    return ::link(nativeName(from).constData(), nativeName(to).constData());
}

// "-<pid>-<n>": the part every pending file, kept old file and note name ends in.
QString ownTag() { return QStringLiteral("%1-%2").arg(::getpid()).arg(++pendingCount); }

bool isOwnTag(QStringView tail) {
    const qsizetype dash = tail.indexOf(u'-');
    if (dash <= 0 || dash == tail.size() - 1) return false;
    for (qsizetype i = 0; i < tail.size(); ++i)
        if (i != dash && !tail[i].isDigit()) return false;
    return true;
}

// Whether name is "<target><mark><pid>-<n>"; target gets the target's name.
bool isTaggedName(const QString& name, QLatin1String mark, QString* target = nullptr) {
    const qsizetype at = name.lastIndexOf(mark);
    if (at <= 0 || !isOwnTag(QStringView(name).mid(at + mark.size()))) return false;
    if (target) *target = name.left(at);
    return true;
}

bool isPendingName(const QString& name, QString* target = nullptr) {
    return isTaggedName(name, PendingMark, target);
}

bool isNoteName(const QString& name) {
    return name.startsWith(NotePrefix) && isOwnTag(QStringView(name).mid(NotePrefix.size()));
}

// The old file of a set's target kept beside it under its pending file's tag, so that the note,
// which names the pending file, need not name it.
QString keptName(const QString& pending) {
    const qsizetype at = pending.lastIndexOf(PendingMark);
    return pending.left(at) + OldMark + pending.mid(at + PendingMark.size());
}

// What lies at path, not following a link: 0 when nothing does.
mode_t kindAt(const QString& path) {
    struct stat st {};
    return ::lstat(nativeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// What tells a file of a save from every other: its device and inode, and the size and time of its
// last change, which a later file given the same inode number does not share. A name is the file
// only when lstat finds a plain file with all of them.
struct FileId {
    qint64 dev = 0, ino = 0, size = -1, sec = 0, nsec = 0;
    bool operator==(const FileId&) const = default;
};

FileId idOf(const struct stat& st) {
    return {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec)};
}

FileId idAt(const QString& path) {
    struct stat st {};
    return ::lstat(nativeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) ? idOf(st) : FileId{};
}

bool isFile(const QString& path, const FileId& id) {
    return id.size >= 0 && idAt(path) == id;
}

QByteArray idText(const FileId& id) {
    return QByteArray::number(id.dev) + ':' + QByteArray::number(id.ino) + ':' + QByteArray::number(id.size) +
           ':' + QByteArray::number(id.sec) + ':' + QByteArray::number(id.nsec);
}

std::optional<FileId> idFrom(const QByteArray& text) {
    const QList<QByteArray> parts = text.split(':');
    qint64 v[5] = {};
    bool ok = parts.size() == 5;
    for (int i = 0; ok && i < 5; ++i)
        v[i] = parts[i].toLongLong(&ok);
    if (!ok || v[2] < 0) return std::nullopt;
    return FileId{v[0], v[1], v[2], v[3], v[4]};
}

void removePlain(const QString& path) {
    if (kindAt(path) == S_IFREG) ::unlink(nativeName(path).constData());
}

// The folder as the notes spell it: absolute, links resolved, with its closing "/"; "" when it is
// not there.
QString canonicalFolder(const QString& folder) {
    const QString c = folder.isEmpty() ? folder : QFileInfo(qfile::Absolute(folder)).canonicalFilePath();
    return c.isEmpty() ? c : c.endsWith(u'/') ? c : c + u'/';
}

void syncFolder(const QString& path) {
    const int fd = ::open(nativeName(qfile::FolderOf(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A plain file of path opened without waiting (a FIFO or a link is never opened); -1 when there is none.
int openPlain(const QString& path, int access = O_RDONLY) {
    if (kindAt(path) != S_IFREG) return -1;
    const int fd = ::open(nativeName(path).constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes a file of no running save: its save held it locked, and the lock went with the process.
void removeUnlocked(const QString& path) {
    const int fd = openPlain(path);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(nativeName(path).constData());
    ::close(fd);
}

// Whether removing a loses nothing: b is the same file, or holds the same bytes (a copy; with
// prefix also one cut short by a kill).
bool heldBy(const QString& a, const QString& b, bool prefix) {
    struct stat sa {}, sb {};
    if (::lstat(nativeName(a).constData(), &sa) != 0 || ::lstat(nativeName(b).constData(), &sb) != 0 ||
        !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode))
        return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    if (prefix ? sa.st_size > sb.st_size : sa.st_size != sb.st_size) return false;
    const int fa = openPlain(a), fb = openPlain(b);
    bool same = fa >= 0 && fb >= 0;
    std::vector<char> ba(size_t(1) << 16), bb(ba.size());
    for (off_t left = sa.st_size; same && left > 0;) {
        const ssize_t got = ::read(fa, ba.data(), size_t(std::min<off_t>(left, off_t(ba.size()))));
        same = got > 0 && ::read(fb, bb.data(), size_t(got)) == got &&
               std::equal(ba.begin(), ba.begin() + got, bb.begin());
        left -= got;
    }
    for (const int fd : {fa, fb})
        if (fd >= 0) ::close(fd);
    return same;
}

// One line added to a note, on disk before the step it announces is taken.
bool appendLine(int fd, const QByteArray& line) {
    return writeAll(fd, line.constData(), size_t(line.size())) == 0 && (::fdatasync(fd) == 0 || errno == EINVAL);
}

// A new file base + tag, locked; each name is announced first. A cleaner that took it before the lock
// has unlinked it: then another name.
int openLocked(const QString& base, QString& path, const std::function<void(const QString&)>& announce) {
    for (int tries = 0; tries < 100; ++tries) {
        path = base + ownTag();
        if (announce) announce(path);
        const int fd = ::open(nativeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    return -1;
}

// Keeps the old file of target as kept: a second link where the file system has them, else a copy
// of its bytes and mode, on disk. 0, or the error number of the failure.
int keepOld(const QString& target, const QString& kept) {
    if (linkFile(target, kept) == 0) return 0;
    struct stat st {};
    const int in = openPlain(target);
    const int out = in >= 0 && ::fstat(in, &st) == 0
                        ? ::open(nativeName(kept).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                        : -1;
    int error = out < 0 ? qmerr::PathFileAccess : 0;
    std::vector<char> buffer(size_t(1) << 16);
    while (!error) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0) break;
        if (got < 0) {
            if (errno != EINTR) error = qmerr::PathFileAccess;
            continue;
        }
        error = writeAll(out, buffer.data(), size_t(got));
    }
    if (!error) ::fchmod(out, st.st_mode & 07777);
    if (!error && ::fsync(out) != 0 && errno != EINVAL) error = writeErrorNumber(errno);
    if (out >= 0) ::close(out);
    if (in >= 0) ::close(in);
    if (error && out >= 0) ::unlink(nativeName(kept).constData());
    return error;
}

} // namespace

// A set's claims on its targets: a byte each, by the target's name, of a lock file in the program
// folder, held until the set ends, so that two saves of the same file, in this or another instance,
// never mix. A claim held elsewhere is waited for a moment, then the save is refused. The last set
// to end removes the file.
struct Claims {
    static constexpr int WaitMs = 2000;
    QString path;
    int fd = -1;

    ~Claims() {
        if (fd < 0) return;
        struct flock all {};
        all.l_type = F_WRLCK, all.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &all) == 0) ::unlink(nativeName(path).constData());
        ::close(fd);
    }

    bool take(const QString& target) {
        quint64 hash = 14695981039346656037ull; // FNV-1a: the same in every instance
        for (const char c : nativeName(target))
            hash = (hash ^ quint8(c)) * 1099511628211ull;
        struct flock range {};
        range.l_type = F_WRLCK, range.l_whence = SEEK_SET, range.l_start = off_t(hash >> 2), range.l_len = 1;
        for (int tries = 0; tries < 100; ++tries) {
            if (fd < 0)
                fd = ::open(nativeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) return false;
            for (int waited = 0; ::fcntl(fd, F_OFD_SETLK, &range) != 0; waited += 10) {
                if ((errno != EAGAIN && errno != EACCES) || waited >= WaitMs) return false;
                ::usleep(10000);
            }
            // A file removed by the last set before this one took its first claim: the one now there.
            struct stat held {}, named {};
            if (::fstat(fd, &held) == 0 && ::lstat(nativeName(path).constData(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return true;
            ::close(std::exchange(fd, -1));
        }
        return false;
    }
};
const QLatin1String ClaimFile("qmsaves.lock");

// A set as its note tells it. The note, in the program folder, holds a line for each pending file,
// written before the file is made; then "commit <flags> <files>" once every file is on disk and every
// old file kept (a flag a file: 'o' the target had an old file, kept as keptName; 'n' it had none;
// '-' the name was not taken; then for each file what tells it from every other: the new file's,
// and for 'o' the old file's and the kept file's, or "-"); then "back" when the set is being put back.
// A start acts on a file only when it is the very one these name: never on the note's word.
struct SetNote {
    struct File {
        QString pending, target;
        char old = '-';
        bool own = false; // made and locked by this process: removed by name
        FileId made, was, kept; // the new file, the target's old file, the old file kept
    };
    enum State { Preparing, Forward, Back };
    QString path;
    int fd = -1; // open and locked while the set is settled
    Claims claims; // of a live set
    std::vector<File> files;
    State state = Preparing;
    bool live = false; // the save itself, whose steps are told
    QString only;      // for a note beside its files, their folder
    bool earlier = false; // an earlier version's note: its old files lie under pending names, so it only goes forward

    void removePending(const File& f) const {
        if (f.own) removePlain(f.pending);
        else removeUnlocked(f.pending);
    }

    // Each old version that lies only in its kept file, named.
    QString keptText() const {
        QStringList kept;
        for (const File& f : files)
            if (const QString k = keptName(f.pending);
                kindAt(k) == S_IFREG && (state == Preparing || isFile(k, f.kept)))
                kept << QStringLiteral("The old version of %1 could not be put back. It is kept as %2.").arg(f.target, k);
        return kept.join(u'\n');
    }

    // The note is not removed: each old version not put back is named.
    bool keep() {
        if (const QString kept = keptText(); !kept.isEmpty()) ui().MsgBox(kept);
        ::close(std::exchange(fd, -1));
        return false;
    }

    // Whether a start may settle the set: each file is the one the commit line names, placed or not.
    // An earlier version's commit line, which names none, settles only while nothing was placed; the
    // identities are then taken from the files, once it is sure that no old version would be lost.
    bool proven() {
        if (state == Preparing || earlier) return true;
        for (File& f : files) {
            if (f.old == '-') continue;
            const QString kept = keptName(f.pending);
            const bool waiting = kindAt(f.pending) == S_IFREG;
            if (f.made.size < 0) {
                if (!waiting || (f.old == 'o' ? !heldBy(kept, f.target, false) : kindAt(f.target) != 0))
                    return false;
                f.made = idAt(f.pending), f.was = idAt(f.target), f.kept = idAt(kept);
            }
            if (state == Back) continue; // each file is put back only when it is proved
            if (!(waiting ? isFile(f.pending, f.made) &&
                                (f.old == 'o' ? isFile(f.target, f.was) && isFile(kept, f.kept)
                                              : kindAt(f.target) == 0)
                          : isFile(f.target, f.made)))
                return false;
        }
        return true;
    }

    // The one settling of a set, by the save itself and by a later start alike: each step can be
    // taken again after a kill part-way. Nothing that holds the only copy of an old version is
    // removed, and nothing not proved the save's. True when the note is gone (with the state
    // Forward: the new set is in place).
    bool settle() {
        bool whole = true;
        if (state == Preparing) // nothing replaced yet: what was written goes
            for (const File& f : files) {
                removePending(f);
                const QString kept = keptName(f.pending);
                if (f.own ? f.old == 'o' : heldBy(kept, f.target, true))
                    removePlain(kept);
                else if (!f.own && kindAt(kept) == S_IFREG)
                    whole = false;
            }
        for (const File& f : files) {
            if (state != Forward || f.old == '-' || kindAt(f.pending) != S_IFREG) continue;
            if (renameFile(f.pending, f.target) != 0) {
                if (earlier || !appendLine(fd, "back\n")) return keep(); // the next start goes forward again
                state = Back;
                break;
            }
            syncFolder(f.target);
            if (live) step();
        }
        for (auto f = files.rbegin(); f != files.rend(); ++f) {
            const QString kept = keptName(f->pending);
            const bool ours = f->old == 'o' && isFile(kept, f->kept);
            if (state == Forward && ours) removePlain(kept);
            if (state != Back || f->old == '-') continue;
            // Newest first, so that each target gets back the file it had.
            if (kindAt(f->pending) == S_IFREG) removePending(*f); // never placed
            const bool placed = isFile(f->target, f->made);
            if (ours) {
                if (isFile(f->target, f->was))
                    removePlain(kept); // never replaced
                else if ((placed || kindAt(f->target) == 0) && renameFile(kept, f->target) == 0)
                    syncFolder(f->target);
                else
                    whole = false; // a rename that failed, or a file of the user's since
            } else if (f->old == 'n' && placed) {
                removePlain(f->target);
            }
        }
        if (!whole) return keep();
        ::unlink(nativeName(path).constData());
        syncFolder(path);
        ::close(std::exchange(fd, -1));
        if (live) step();
        return true;
    }
};

namespace {

// The set of a note when every line is one a save of ours writes: pending files, absolute and
// normalised, of a target that is no name of ours, in the note's folder (any folder for the program
// folder's notes), each with its target and kept old file plain files or absent; then maybe the
// commit line with a flag for each, and what tells each file; then maybe "back".
std::optional<SetNote> readNote(const QByteArray& text, const QString& folder, bool anyFolder) {
    if (!text.endsWith('\n')) return std::nullopt;
    SetNote set;
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    qsizetype i = 0, targets = 0;
    for (; i < lines.size() && lines[i].startsWith('/'); ++i) {
        const QString pending = QFile::decodeName(lines[i]);
        QString target;
        if (QDir::cleanPath(pending) != pending || !isPendingName(pending, &target)) return std::nullopt;
        const QString name = qfile::NameOf(target);
        if (isPendingName(name) || isTaggedName(name, OldMark) || isNoteName(name)) return std::nullopt;
        if (!anyFolder && qfile::FolderOf(pending) != folder) return std::nullopt;
        for (const QString& f : {pending, target, keptName(pending)})
            if (const mode_t kind = kindAt(f); kind != 0 && kind != S_IFREG) return std::nullopt;
        set.files.push_back({pending, target, '-', false, {}, {}, {}});
        // An earlier version's note gives each pending file's target on the line after it.
        if (i + 1 < lines.size() && lines[i + 1] == nativeName(target)) ++i, ++targets;
    }
    if (targets > 0) {
        if (size_t(targets) != set.files.size() || i != lines.size()) return std::nullopt;
        for (SetNote::File& f : set.files) f.old = 'n';
        set.state = SetNote::Forward, set.earlier = true;
        return set;
    }
    if (i < lines.size() && lines[i].startsWith("commit ")) {
        const QList<QByteArray> words = lines[i++].mid(7).split(' ');
        const QByteArray& flags = words[0];
        const size_t n = set.files.size();
        if (size_t(flags.size()) != n || (words.size() > 1 && size_t(words.size()) != n + 1))
            return std::nullopt;
        for (size_t k = 0; k < n; ++k) {
            SetNote::File& f = set.files[k];
            f.old = flags[qsizetype(k)];
            if (!QByteArrayView("on-").contains(f.old)) return std::nullopt;
            if (words.size() == 1) continue; // an earlier version's line, which tells no file
            const QList<QByteArray> ids = words[qsizetype(k) + 1].split(',');
            if (ids.size() != (f.old == 'o' ? 3 : 1) || (f.old == '-' && ids[0] != "-")) return std::nullopt;
            if (f.old == '-') continue;
            std::optional<FileId> got[3];
            for (qsizetype j = 0; j < ids.size(); ++j)
                if (!(got[j] = idFrom(ids[j]))) return std::nullopt;
            f.made = *got[0];
            if (f.old == 'o') f.was = *got[1], f.kept = *got[2];
        }
        set.state = SetNote::Forward;
        if (i < lines.size() && lines[i] == "back") ++i, set.state = SetNote::Back;
    }
    if (i != lines.size()) return std::nullopt;
    return set;
}

// A note that is not ours, or whose files are not the ones it names, is put out of the way, once,
// and nothing it names is touched.
void setAside(const QString& note, const SetNote* set = nullptr) {
    const QString bad = note + QStringLiteral(".bad");
    ::rename(nativeName(note).constData(), nativeName(bad).constData());
    const QString kept = set ? set->keptText() : QString();
    ui().MsgBox(QStringLiteral("The note %1 of an unfinished save names files this program did not write. "
                               "It was set aside as %2 and no file was changed.")
                    .arg(note, qfile::NameOf(bad)) +
                (kept.isEmpty() ? kept : u'\n' + kept));
}

// Whether each folder of the set is there as the save left it: a folder, reached through no link
// (the note spells each folder with every link resolved), and not empty, as the mount point of a
// share that is not mounted is.
bool foldersThere(const SetNote& set) {
    QStringList seen;
    for (const SetNote::File& f : set.files) {
        const QString folder = qfile::FolderOf(f.pending);
        if (seen.contains(folder)) continue;
        seen << folder;
        for (qsizetype at = folder.indexOf(u'/', 1); at > 0; at = folder.indexOf(u'/', at + 1))
            if (kindAt(folder.left(at)) != S_IFDIR) return false;
        if (QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            return false;
    }
    return true;
}

// The note of a killed set, or of one whose old files could not all be put back, settled. A live set
// keeps its note locked.
void completeKilledSet(const QString& note, const QString& folder, bool anyFolder) {
    if (kindAt(note) != S_IFREG) return setAside(note);
    // Read and added to through one open: a set going back says so in its note.
    int fd = openPlain(note, O_RDWR | O_APPEND);
    if (fd < 0) fd = openPlain(note);
    if (fd < 0) return;
    struct stat st {};
    QByteArray text;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0) return void(::close(fd));
    if (st.st_size == 0) { // killed before it named a file
        ::unlink(nativeName(note).constData());
        return void(::close(fd));
    }
    if (st.st_size <= MaxNoteBytes) {
        QFile f;
        if (f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) text = f.readAll();
    }
    std::optional<SetNote> set = readNote(text, folder, anyFolder);
    if (!set) {
        ::close(fd);
        return setAside(note);
    }
    // A set on a medium that is not there now (a share not mounted) waits for a start that finds it.
    if (!foldersThere(*set)) return void(::close(fd));
    set->path = note;
    set->fd = fd;
    if (set->proven()) return void(set->settle());
    ::close(std::exchange(set->fd, -1));
    setAside(note, &*set);
}

void completeKilledSetsIn(const QString& folder, bool anyFolder) {
    const QStringList notes =
        QDir(folder).entryList({NotePrefix + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& n : notes)
        if (isNoteName(n)) completeKilledSet(folder + n, folder, anyFolder);
}

// Pending files in folder of no running save. Kept old files are a set's: only its note settles them.
void removePending(const QString& folder) {
    const QDir::Filters kinds = QDir::Files | QDir::Hidden | QDir::System;
    for (const QString& f : QDir(folder).entryList({u'*' + PendingMark + u'*'}, kinds))
        if (isPendingName(f)) removeUnlocked(folder + f);
}

// A new pending file beside target, locked.
int openPending(const QString& target, QString& pending, const std::function<void(const QString&)>& announce) {
    if (!target.startsWith(u'/')) return -1; // no name, or one that names no file: never a file beside the current folder
    struct stat old {};
    const bool exists = ::stat(nativeName(target).constData(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(nativeName(target).constData(), W_OK) != 0)) return -1;
    const int fd = openLocked(target + PendingMark, pending, announce);
    // The new file keeps what the old one allowed.
    if (fd >= 0 && exists) ::fchmod(fd, old.st_mode & 07777);
    return fd;
}

// The file the system writes for path: each link followed as the system follows it, from the real
// folder it lies in, to the end of a chain; the links stay. "" for a chain that never ends.
QString writeTarget(const QString& path) {
    QString target = qfile::ForWriting(path);
    for (int hops = 0; hops <= 40; ++hops) { // the system's own limit
        const QString folder = canonicalFolder(qfile::FolderOf(target));
        if (folder.isEmpty()) return target; // no folder: the save fails on it
        target = folder + qfile::NameOf(target);
        if (kindAt(target) != S_IFLNK) return target;
        char to[PATH_MAX];
        const ssize_t n = ::readlink(nativeName(target).constData(), to, sizeof to);
        if (n <= 0 || size_t(n) == sizeof to) return {};
        const QString link = QFile::decodeName(QByteArray(to, n));
        target = link.startsWith(u'/') ? link : folder + link;
    }
    return {};
}

} // namespace

std::function<void()>& saveStepHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<int()>& renameFaultHook() {
    static std::function<int()> hook;
    return hook;
}

void RemoveLeftovers(const QString& folder) {
    const QString f = canonicalFolder(folder), program = canonicalFolder(ProgramFolder());
    if (f.isEmpty()) return;
    // Every set has its note in the program folder: it goes first, before its pending files here
    // can be taken for dead ones. Notes beside their files are of older saves.
    if (!program.isEmpty()) completeKilledSetsIn(program, true);
    if (f != program) completeKilledSetsIn(f, false);
    removePending(f);
}

PendingFile::PendingFile(const QString& path, const QStringList& lines)
    : PendingFile(path, linesText(lines)) {}

PendingFile::PendingFile(const QString& path, const QByteArray& bytes)
    : PendingFile(path, [&bytes](const ByteSink& put) { put(bytes); }) {}

PendingFile::PendingFile(const QString& path, const std::function<void(const ByteSink&)>& produce)
    : PendingFile(path, produce, {}) {}

PendingFile::PendingFile(const QString& path, const std::function<void(const ByteSink&)>& produce,
                         const std::function<void(const QString&)>& announce)
    : path_(path), target_(writeTarget(path)) {
    RemoveLeftovers(qfile::FolderOf(target_));
    fd_ = openPending(target_, pending_, announce);
    if (fd_ < 0) raiseError(qmerr::PathFileAccess, path);
    step();
    int failure = 0;
    off_t written = 0;
    const ByteSink put = [&](QByteArrayView bytes) {
        if (!failure) failure = writeAll(fd_, bytes.data(), size_t(bytes.size()));
        // The disk starts on each piece while the next is made, so that the check below waits less.
        if (!failure && !bytes.isEmpty()) ::sync_file_range(fd_, written, bytes.size(), SYNC_FILE_RANGE_WRITE);
        written += bytes.size();
    };
    try {
        produce(put);
    } catch (...) {
        ::unlink(nativeName(pending_).constData());
        ::close(std::exchange(fd_, -1));
        throw;
    }
    // Checked here, with the space some file systems only claim when the data goes to disk: a
    // failure found only at commit() would come after other files of the set were replaced.
    if (!failure && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) failure = writeErrorNumber(errno);
    if (failure) {
        ::unlink(nativeName(pending_).constData());
        ::close(fd_);
        fd_ = -1;
        raiseError(failure, path);
    }
    step();
}

PendingFile::~PendingFile() {
    if (fd_ < 0) return;
    ::unlink(nativeName(pending_).constData());
    ::close(fd_);
}

void PendingFile::commit() {
    if (fd_ < 0) raiseError(qmerr::PathFileAccess, path_);
    if (renameFile(pending_, target_) != 0) {
        ::unlink(nativeName(pending_).constData());
        ::close(std::exchange(fd_, -1));
        raiseError(qmerr::PathFileAccess, path_);
    }
    syncFolder(target_);
    ::close(std::exchange(fd_, -1));
    step();
}

PendingSet::PendingSet() = default;

PendingSet::~PendingSet() {
    if (!note_) return;
    note_->settle(); // never committed: what was written goes
    release();
}

void PendingSet::release() {
    for (const auto& f : files_)
        if (f->fd_ >= 0) ::close(std::exchange(f->fd_, -1));
    files_.clear();
    note_.reset();
}

void PendingSet::add(const QString& path, const QByteArray& bytes) {
    add(path, [&bytes](const ByteSink& put) { put(bytes); });
}

void PendingSet::add(const QString& path, const QStringList& lines) { add(path, linesText(lines)); }

void PendingSet::add(const QString& path, const std::function<void(const ByteSink&)>& produce) {
    if (!note_) {
        // The note is made with the first file, so that a kill at any point leaves every file the set
        // made named in it: the next start settles the set wherever its files lie.
        // Where there is no program folder (a program never started) it lies beside the files, which
        // must then share its folder; the recovery of that folder settles it.
        auto note = std::make_unique<SetNote>();
        const QString program = canonicalFolder(ProgramFolder());
        note->only = program.isEmpty() ? canonicalFolder(qfile::FolderOf(writeTarget(path))) : QString();
        const QString folder = program.isEmpty() ? note->only : program;
        note->fd = folder.isEmpty() ? -1 : openLocked(folder + NotePrefix, note->path, {});
        if (note->fd < 0) raiseError(qmerr::PathFileAccess, path);
        note->claims.path = folder + ClaimFile;
        syncFolder(note->path);
        note->live = true;
        note_ = std::move(note);
        step();
    }
    SetNote& note = *note_;
    const auto announce = [&](const QString& pending) {
        // Named as a later start checks it: absolute, in its folder's own spelling, one line.
        const QString folder = canonicalFolder(qfile::FolderOf(pending));
        const QString spelled = folder + qfile::NameOf(pending);
        if (folder.isEmpty() || (!note.only.isEmpty() && folder != note.only) || spelled.contains(u'\n') ||
            !note.claims.take(spelled.left(spelled.lastIndexOf(PendingMark))) ||
            !appendLine(note.fd, nativeName(spelled) + '\n'))
            raiseError(qmerr::PathFileAccess, path);
        note.files.push_back(
            {spelled, spelled.left(spelled.lastIndexOf(PendingMark)), '-', false, {}, {}, {}});
    };
    files_.push_back(std::unique_ptr<PendingFile>(new PendingFile(path, produce, announce)));
    note.files.back().own = true; // the name announced last is the one taken
    note.files.back().old = 'n';
}

void PendingSet::commit() {
    if (!note_) return;
    SetNote& note = *note_;
    if (files_.empty()) { // every file failed: nothing to place
        note.settle();
        return release();
    }
    // Faults are told by the file the user saved, the main one, never by the set's inner files.
    const QString saved = files_.back()->path_;
    if (files_.size() == 1) { // one rename: the old file or the new is in place at every point
        try {
            files_.front()->commit();
        } catch (const QmError&) {
            note.settle();
            release();
            throw;
        }
        note.settle();
        return release();
    }
    // Each old file is kept under its own name while the new one takes the target's: the user's
    // name never goes missing, and the note can put the old set back.
    // The commit line tells each file from every other, so that a later start acts only on these.
    int error = 0;
    QByteArray flags = "commit ", ids;
    auto made = files_.begin();
    for (SetNote::File& f : note.files) {
        struct stat st {};
        const mode_t kind =
            f.own && ::lstat(nativeName(f.target).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
        if (f.own && ::fstat((*made++)->fd_, &st) == 0) f.made = idOf(st);
        if (kind == S_IFREG) {
            f.was = idAt(f.target);
            if ((error = keepOld(f.target, keptName(f.pending))) != 0) break;
            f.old = 'o';
            f.kept = idAt(keptName(f.pending));
            syncFolder(f.target);
            step();
        } else if (kind != 0) {
            error = qmerr::PathFileAccess;
            break;
        }
        flags += f.old;
        ids += ' ' + (f.old == '-' ? QByteArray("-") : idText(f.made));
        if (f.old == 'o') ids += ',' + idText(f.was) + ',' + idText(f.kept);
    }
    if (!error && !appendLine(note.fd, flags + ids + '\n')) error = qmerr::PathFileAccess;
    if (error) {
        note.settle(); // still preparing: nothing was replaced
        release();
        raiseError(error, saved);
    }
    step();
    note.state = SetNote::Forward;
    const bool placed = note.settle() && note.state == SetNote::Forward;
    release();
    if (!placed) raiseError(qmerr::PathFileAccess, saved);
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    PendingFile(path, bytes).commit();
}

void WriteLines(const QString& path, const QStringList& lines) {
    WriteBytes(path, linesText(lines));
}

LineReader::LineReader(const QString& path) : lines_(ReadLines(path)) {}

QString LineReader::next() {
    if (atEnd()) raiseError(qmerr::PastEndOfFile);
    return lines_[pos_++];
}

} // namespace qtext
