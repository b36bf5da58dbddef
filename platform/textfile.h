// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The one text-file reader and writer. Written lines end in CR LF; readers accept CR LF, LF or CR.
// Text is read as UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark dropped), else as
// Latin-1. It is written as Latin-1 when every character fits and those bytes read back as the same
// text, else as UTF-8, so every text written reads back exactly. Every write goes beside the target
// first and replaces it only when every byte is on disk: a failed write leaves the old file.
namespace qtext {

QString Decode(const QByteArray& bytes);
QByteArray Encode(const QString& text);

// Splits at CR LF, LF or CR. A final line end does not make an extra empty line.
QStringList SplitLines(const QString& text);

// The file's lines; raises error 53 when it cannot be opened.
QStringList ReadLines(const QString& path);
// The file's bytes as they are; raises error 53 when it cannot be read.
QByteArray ReadBytes(const QString& path);

// A large file's bytes for one reading pass, read into one buffer made at the file's size (no
// growing, no second copy); raises as ReadBytes. A file that is empty or not a plain file is read as
// ReadBytes reads it.
class WholeFile {
public:
    explicit WholeFile(const QString& path);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    QByteArrayView bytes() const { return capacity_ > 0 ? QByteArrayView(data_, size_) : QByteArrayView(copy_); }

private:
    QByteArray copy_;
    char* data_ = nullptr;
    size_t capacity_ = 0;
    qsizetype size_ = 0;
};

// Writes the lines, each followed by CR LF, whole or not at all. Raises error 61 when the disk takes
// not all of it, error 75 when the file cannot be created or put in place.
void WriteLines(const QString& path, const QStringList& lines);
// Writes raw bytes whole or not at all; raises as WriteLines.
void WriteBytes(const QString& path, const QByteArray& bytes);

// A write held back: the bytes are on disk beside the target when it is made (raising as WriteBytes),
// and replace the target only at commit(). Dropped uncommitted, it leaves the old file as it was, so
// a change that must go together with another one needs no writing back of old bytes.
//
// The pending file is "<name>.qmpending-<pid>-<n>" beside its target, locked while its save runs.
// Before each save its folder is recovered (RemoveLeftovers), so pending files of killed saves go.
// A file's bytes handed over piece by piece: each goes to disk as it comes.
using ByteSink = std::function<void(QByteArrayView)>;

struct SetNote;

class PendingFile {
public:
    PendingFile(const QString& path, const QByteArray& bytes);
    // The bytes made by produce, which hands them to its sink in pieces; what produce raises drops
    // the file.
    PendingFile(const QString& path, const std::function<void(const ByteSink&)>& produce);
    PendingFile(const QString& path, const QStringList& lines);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    void commit(); // raises error 75 when the file cannot be put in place

private:
    friend class PendingSet;
    // announce is told each name before a file of that name is made.
    PendingFile(const QString& path, const std::function<void(const ByteSink&)>& produce,
                const std::function<void(const QString&)>& announce);
    QString path_;    // as the caller named it, for messages
    QString target_;  // the file replaced
    QString pending_; // the file written
    int fd_ = -1;     // open and locked until the file is in place or dropped
};

// Files that belong together (a drawing and its bitmaps, a run file and its data file) replaced as
// one set. Its note "qmcommit-<pid>-<n>", in the program folder (beside the files while there is
// none), names each pending file before it is made. From its first pending file to its end the set
// claims each target in the lock file "qmsaves.lock" beside the note, which every instance shares: a
// target another set claims is waited for a moment, then add() raises 75. commit() keeps each old
// file as "<name>.qmold-<its pending file's tag>" (a second link, else a copy), says so in the note
// with what tells each new, old and kept file from every other (device, inode, size, time), then
// renames the new files over their targets in the order added, the main file last: a target always
// holds its old file or its new one. Then the kept files and the note go. A rename that fails puts
// the old files back and raises naming the main file; an old file that cannot be put back stays
// kept, named in a message, with the note. A set dropped uncommitted leaves nothing; one killed
// part-way is settled by the next start from its note. A name that is a link is saved where the
// system reads it: each link followed from its real folder, to the end of a chain; links stay.
class PendingSet {
public:
    PendingSet();
    ~PendingSet();
    PendingSet(const PendingSet&) = delete;
    PendingSet& operator=(const PendingSet&) = delete;
    // Raises as PendingFile, or 75 naming path when the note cannot name its file or another set
    // holds its target past the wait.
    void add(const QString& path, const QByteArray& bytes);
    void add(const QString& path, const QStringList& lines);
    void add(const QString& path, const std::function<void(const ByteSink&)>& produce);
    void commit(); // raises as PendingFile::commit, or 61 when an old file cannot be kept

private:
    void release();
    std::vector<std::unique_ptr<PendingFile>> files_;
    std::unique_ptr<SetNote> note_; // open and locked from the first add until settled
};

// The recovery of a folder, run at start-up for the program and data folders, before a file of
// another folder is opened, and before each save: settles the sets killed saves left (the notes of
// the program folder, whatever folders their files lie in; then those of folder, whose files must
// lie there), putting the new set in place once the note says every file was ready, else leaving or
// putting back the old one (a note of an earlier version, each pending file followed by its target,
// completes its set); then removes the pending files in folder that belong to no running save.
// Only what a save of ours writes is touched: every line of a note must be one a save writes, each
// pending file "<target>.qmpending-<pid>-<n>" absolute and normalised, of a target that is no name of
// ours, it, its target and its kept old file plain files (or gone); and a file is removed or replaced
// only when it is the very one the commit line records, never on the note's word. A note that breaks
// this is renamed "<note>.bad" with one message (naming each kept old file) and nothing it names is
// moved. A set whose folder is gone, empty (a share not mounted) or reached through a link keeps its
// note and waits. No link, folder or FIFO is ever opened, renamed or removed, and no kept old file is
// removed while it holds the only copy of an old version.
void RemoveLeftovers(const QString& folder);

// Test seams: saveStepHook is called after each step of a save (a set's note made, a pending file
// made, its bytes on disk, an old file kept, the commit line, a file put in place, the note gone), so
// that a test can stop the program there; renameFaultHook is asked before each rename and each link
// of a save or a recovery, and a non-zero answer is the error number that call fails with.
std::function<void()>& saveStepHook();
std::function<int()>& renameFaultHook();

// Sequential reading with the classic end-of-file rules: next() past the end raises error 62.
class LineReader {
public:
    explicit LineReader(const QString& path); // raises error 53 when the file cannot be opened
    explicit LineReader(QStringList lines) : lines_(std::move(lines)) {}
    bool atEnd() const { return pos_ >= lines_.size(); }
    QString next();
    int lineNumber() const { return int(pos_); } // 1-based number of the line read last

private:
    QStringList lines_;
    qsizetype pos_ = 0;
};

} // namespace qtext
