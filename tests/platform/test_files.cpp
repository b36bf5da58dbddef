// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filenames.h"
#include "platform/files.h"
#include "platform/linestream.h"
#include "platform/qmerror.h"
#include "platform/textfile.h"
#include "support/errorof.h"
#include "support/faultydisk.h"
#include "support/scriptedui.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <numeric>
#include <sys/stat.h>
#include <sys/wait.h>

TEST(TextFile, ReadsAllThreeLineEndsAndWritesCrLf) {
    TempProgramFolder pf;
    writeRaw(pf.file("mixed.txt"), "a\r\nb\nc\rd");
    EXPECT_EQ(qtext::ReadLines(pf.file("mixed.txt")), QStringList({"a", "b", "c", "d"}));
    writeRaw(pf.file("trail.txt"), "a\r\n\r\n");
    EXPECT_EQ(qtext::ReadLines(pf.file("trail.txt")), QStringList({"a", ""}));
    qtext::WriteLines(pf.file("out.txt"), {"x", "", "y"});
    EXPECT_EQ(readRaw(pf.file("out.txt")), QByteArray("x\r\n\r\ny\r\n"));
}

TEST(TextFile, EncodingIsLatin1WhenItFitsElseUtf8AndReadsBackTheSame) {
    TempProgramFolder pf;
    const QString notes = QStringLiteral("Well ") + QChar(0xB6) + QStringLiteral(" caf") + QChar(0xE9);
    qtext::WriteLines(pf.file("l1.txt"), {notes});
    EXPECT_EQ(readRaw(pf.file("l1.txt")), QByteArray("Well \xB6 caf\xE9\r\n"));
    EXPECT_EQ(qtext::ReadLines(pf.file("l1.txt")), QStringList{notes});

    const QString wide = notes + QChar(0x20AC); // the euro sign is beyond Latin-1
    qtext::WriteLines(pf.file("u8.txt"), {wide});
    EXPECT_EQ(readRaw(pf.file("u8.txt")), (wide + "\r\n").toUtf8());
    EXPECT_EQ(qtext::ReadLines(pf.file("u8.txt")), QStringList{wide});
}

TEST(TextFile, ErrorsCarryTheirNumbersAndAFailedWriteKeepsTheOldFile) {
    TempProgramFolder pf;
    try {
        qtext::ReadLines(pf.file("nothere.txt"));
        FAIL();
    } catch (const QmError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    qtext::LineReader r(QStringList{"one"});
    EXPECT_EQ(r.next(), "one");
    EXPECT_TRUE(r.atEnd());
    try {
        r.next();
        FAIL();
    } catch (const QmError& e) {
        EXPECT_EQ(e.number(), 62);
    }
    EXPECT_THROW(qtext::WriteLines(pf.file("nofolder/x.txt"), {"a"}), QmError);
}

namespace {
// About the size of a project file: more than one page of the disk.
QStringList longText() {
    QStringList l;
    for (int i = 0; i < 150; ++i)
        l << QStringLiteral("MW-%1|1250|2840|118.42 and some more text").arg(i);
    return l;
}

int writeError(const QString& path, const QStringList& lines) {
    try {
        qtext::WriteLines(path, lines);
    } catch (const QmError& e) {
        return e.number();
    }
    return 0;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

TEST(TextFile, AWriteCutShortKeepsTheOldFileAndRaisesDiskFull) {
    TempProgramFolder pf;
    const QString path = pf.file("project.qlp");
    writeRaw(path, "old\r\n");
    {
        FileSizeLimit limit(4096);
        EXPECT_EQ(writeError(path, longText()), 61);
        // Staged and dropped: the old file stands and nothing is left beside it.
        try {
            qtext::PendingFile staged(path, longText());
            ADD_FAILURE() << "staged a file past the limit";
        } catch (const QmError& e) {
            EXPECT_EQ(e.number(), 61);
        }
        // Made in pieces: cut short by the disk, or given up by its maker, likewise.
        for (const auto& [pieces, raises, error] : {std::tuple(100, false, 61), std::tuple(10, true, 53)})
            EXPECT_EQ(errorOf([&] {
                          qtext::PendingFile staged(path, [&](const qtext::ByteSink& put) {
                              for (int i = 0; i < pieces; ++i)
                                  put(QByteArray(100, 'x'));
                              if (raises) raiseError(53, path);
                          });
                      }),
                      error);
    }
    EXPECT_EQ(readRaw(path), QByteArray("old\r\n"));
    EXPECT_EQ(filesIn(pf.path()), QStringList{"project.qlp"});
    {
        qtext::PendingFile staged(path, QStringList{"new"});
        EXPECT_EQ(readRaw(path), QByteArray("old\r\n")); // not before commit
    }
    EXPECT_EQ(readRaw(path), QByteArray("old\r\n"));
    qtext::PendingFile staged(path, QStringList{"new"});
    staged.commit();
    EXPECT_EQ(readRaw(path), QByteArray("new\r\n"));
    EXPECT_EQ(filesIn(pf.path()), QStringList{"project.qlp"});
}

TEST(TextFile, OnAFullDiskAWriteKeepsTheOldFile) {
    SmallDisk disk(64 * 1024);
    if (!disk.ok()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString path = disk.file("project.qlp");
    writeRaw(path, "old\r\n");
    disk.fillLeaving(4096);
    EXPECT_EQ(writeError(path, longText()), 61);
    EXPECT_EQ(readRaw(path), QByteArray("old\r\n"));
    EXPECT_EQ(filesIn(disk.path()), QStringList({".filler", "project.qlp"}));
    disk.fillLeaving(0);
    EXPECT_EQ(writeError(disk.file("new.txt"), {"a"}), 61);
    EXPECT_FALSE(QFile::exists(disk.file("new.txt")));
}

TEST(TextFile, EveryTextWeWriteReadsBackExactly) {
    TempProgramFolder pf;
    const QChar bom(0xFEFF);
    // Latin-1 bytes that happen to be valid UTF-8 ("\xD8\xBD" is one Arabic letter) go as UTF-8.
    const QString pipe = QStringLiteral("Pipe ") + QChar(0xD8) + QChar(0xBD) + QStringLiteral(" in");
    qtext::WriteLines(pf.file("pipe.txt"), {pipe});
    EXPECT_EQ(readRaw(pf.file("pipe.txt")), (pipe + "\r\n").toUtf8());
    EXPECT_EQ(qtext::ReadLines(pf.file("pipe.txt")), QStringList{pipe});

    // A leading U+FEFF is text of ours, not a byte-order mark to drop.
    const QString marked = QString(bom) + QStringLiteral("first");
    qtext::WriteLines(pf.file("bom.txt"), {marked, "second"});
    EXPECT_EQ(qtext::ReadLines(pf.file("bom.txt")), QStringList({marked, "second"}));

    const QStringList texts = {
        pipe,
        marked,
        QString(bom),
        QString(bom) + bom + QStringLiteral("x"),
        QStringLiteral("\u00EF\u00BB\u00BFabc"), // the mark's own bytes as Latin-1 text
        QStringLiteral("\u00C3\u00A9t\u00E9"),   // "é" spelled in UTF-8 bytes
        QStringLiteral("x") + bom,
        QStringLiteral("Well \u00B6 caf\u00E9"),
        QString(),
    };
    for (const QString& t : texts)
        EXPECT_EQ(qtext::Decode(qtext::Encode(t)), t) << qPrintable(t);
    // Latin-1 stays for every text that reads back as itself.
    EXPECT_EQ(qtext::Encode(QStringLiteral("Well \u00B6 caf\u00E9")), QByteArray("Well \xB6 caf\xE9"));

    // Another program's UTF-8 file with a byte-order mark reads without it.
    writeRaw(pf.file("theirs.txt"), "\xEF\xBB\xBF"
                                    "abc\r\n");
    EXPECT_EQ(qtext::ReadLines(pf.file("theirs.txt")), QStringList{"abc"});
}

TEST(FileNames, ExactNameFirstThenCaseInsensitiveMatch) {
    TempProgramFolder pf;
    writeRaw(pf.file("DEVICE.CFG"), "x");
    EXPECT_EQ(qfile::Resolve("device.cfg"), pf.file("DEVICE.CFG")); // bare name in the program folder
    EXPECT_EQ(qfile::ForWriting("device.cfg"), pf.file("DEVICE.CFG"));
    writeRaw(pf.file("device.cfg"), "y"); // an exact match wins over another spelling
    EXPECT_EQ(qfile::Resolve("device.cfg"), pf.file("device.cfg"));
    QDir().mkpath(pf.file("Sites/Alpha"));
    writeRaw(pf.file("Sites/Alpha/ALPHA.QLP"), "z");
    EXPECT_EQ(qfile::Resolve(pf.path() + "sites\\alpha\\alpha.qlp"), pf.file("Sites/Alpha/ALPHA.QLP"));
    EXPECT_EQ(qfile::Resolve(pf.file("none.txt")), pf.file("none.txt"));
    EXPECT_EQ(qfile::FolderOf("C:\\sites\\alpha.qlp"), "C:/sites/");
    EXPECT_EQ(qfile::NameOf("C:\\sites\\alpha.qlp"), "alpha.qlp");
}

TEST(FileNames, ANameBeginningWithAColonIsAFileNameNeverAResource) {
    TempProgramFolder pf;
    qtext::WriteLines(":notes.txt", {"x"});
    EXPECT_EQ(readRaw(pf.file(":notes.txt")), QByteArray("x\r\n"));
    EXPECT_EQ(qfile::Resolve(":notes.txt"), pf.file(":notes.txt"));
    EXPECT_EQ(qfile::ForWriting(":NOTES.txt"), pf.file(":notes.txt"));
    EXPECT_EQ(qtext::ReadLines(":notes.txt"), QStringList{"x"});
    // The program carries resources of this name; to the file helpers it is a folder ":" that is not there.
    ASSERT_TRUE(QFile::exists(":/qpdf/qpdfa_metadata.xml"));
    EXPECT_EQ(qfile::Absolute(":/qpdf/qpdfa_metadata.xml"), pf.path() + ":/qpdf/qpdfa_metadata.xml");
    EXPECT_FALSE(FileExists(":/qpdf/qpdfa_metadata.xml"));
    EXPECT_THROW(qtext::ReadLines(":/qpdf/qpdfa_metadata.xml"), QmError);
}

TEST(Files, AFolderWhereTheProbeIsCutShortIsNotWritable) {
    TempProgramFolder pf;
    {
        // The probe's six bytes do not fit: a buffered write would still report them written.
        FileSizeLimit limit(4);
        EXPECT_FALSE(FolderIsWritable(pf.path()));
    }
    EXPECT_EQ(filesIn(pf.path()), QStringList());
    EXPECT_TRUE(FolderIsWritable(pf.path()));
    EXPECT_EQ(filesIn(pf.path()), QStringList());

    // Written as the writer names it (over a file of the same name in another case), and never left.
    writeRaw(pf.file("TESTZZZ.WHO"), "old");
    EXPECT_TRUE(FolderIsWritable(pf.path()));
    EXPECT_EQ(filesIn(pf.path()), QStringList());
}

TEST(Files, AFolderOnAFullDiskIsNotWritable) {
    SmallDisk disk(64 * 1024);
    if (!disk.ok()) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_TRUE(FolderIsWritable(disk.path()));
    disk.fillLeaving(0);
    EXPECT_FALSE(FolderIsWritable(disk.path()));
    EXPECT_EQ(filesIn(disk.path()), QStringList{".filler"});
}

TEST(TextFile, StreamedLinesAreTheLinesReadWholeAcrossBlockEnds) {
    TempProgramFolder pf;
    // The stream reads 256 KiB blocks: a CR LF, a UTF-8 letter and a lone CR cut by a block's end,
    // a Latin-1 byte far behind the first block, marks, blank and unended last lines.
    const QByteArray pad(256 * 1024 - 1, 'x');
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n"), QByteArray("a"), QByteArray("a\r\n\r\n"),
                                    QByteArray("a\rb\nc\r\nd"), QByteArray("\xEF\xBB\xBF" "abc\r\n"),
                                    QByteArray("caf\xE9\r\n"), pad + "\r\nnext\r\n", pad + "\xC3\xA9\r\n", pad + "\rnext",
                                    pad + "\r", "a\r\n" + pad + "\xE9", pad + pad + "\n\n\xE2\x82\xAC"}) {
        writeRaw(pf.file("s.txt"), bytes);
        qtext::LineStream in(pf.file("s.txt"));
        for (int pass = 0; pass < 2; ++pass, in.rewind()) {
            QStringList got;
            for (QString l; in.next(l);)
                got << l;
            EXPECT_EQ(got, qtext::ReadLines(pf.file("s.txt"))) << bytes.left(12).toStdString();
            EXPECT_EQ(in.lineNumber(), got.size());
        }
    }
    EXPECT_THROW(qtext::LineStream(pf.file("none.txt")), QmError);
}

// Notes a save of ours never writes, as found in shared and copied folders, are set aside with one
// message and nothing they name moves; a link or FIFO is never opened or removed. Notes of ours are
// settled: forward once the commit line is there, back when it says so, else dropped. A set whose
// renames and links fail from some point on keeps every old file, in place or kept and named, and the
// next start puts the old set back whole.
TEST(PendingSet, RecoveryMovesOnlyWhatASaveOfOursWroteAndAFailedSetKeepsTheOldOne) {
    TempProgramFolder pf;
    const QString data = pf.file("site/"), out = pf.file("outside/"), db = data + "site.mdb";
    const QString pending = db + ".qmpending-7-1", kept = db + ".qmold-7-1", doc = out + "doc";
    const QString theirs = out + "site.mdb.qmpending-7-1";
    // make: 1 the pending file is a link, 2 a FIFO, 3 the target a folder, 4 the kept file a link,
    // 5 the new file placed and the old one kept, 6 the note's last line cut short, 7 no pending file,
    // 8 the old file kept as a second link, 9 the new file placed, then a file of the user's in its place.
    const struct { QString folder; QStringList lines; int make; QByteArray want; bool ours; } cases[] = {
        {data, {doc}, 0, "old", false}, {pf.path(), {out + "photos.qmpending-7-1", "commit n"}, 0, "old", false},
        {data, {"site.mdb.qmpending-7-1", "commit o"}, 0, "old", false}, {data, {pending, data + "doc"}, 0, "old", false},
        {data, {theirs, "commit o"}, 0, "old", false}, {data, {pending, "commit oo"}, 0, "old", false},
        {data, {pending, "back"}, 0, "old", false}, {data, {pending, "commit o", "back", "back"}, 0, "old", false},
        {data, {data + "../site/site.mdb.qmpending-7-1", "commit o"}, 0, "old", false},
        {pf.path(), {pending + ".qmpending-7-3", "commit o"}, 0, "old", false},
        {pf.path(), {kept + ".qmpending-7-3", "commit o"}, 0, "old", false},
        {pf.path(), {data + "qmcommit-7-9.qmpending-7-3", "commit n"}, 0, "old", false},
        {pf.path(), {pending, "commit o"}, 1, "old", false}, {pf.path(), {pending, "commit o"}, 2, "old", false},
        {pf.path(), {pending, "commit o"}, 3, "dir", false}, {pf.path(), {pending, "commit o"}, 4, "old", false},
        {pf.path(), {pending, "commit o"}, 6, "old", false},
        {pf.path(), {pending, "commit o"}, 8, "new", true}, {data, {pending, "commit o"}, 8, "new", true},
        {pf.path(), {pending, "commit o"}, 0, "old", false}, {data, {pending, "commit n", "back"}, 7, "old", false},
        {pf.path(), {pending, "commit n", "back"}, 0, "old", false}, {pf.path(), {pending, "commit n"}, 7, "old", false},
        {data, {pending, db}, 0, "new", true}, // an earlier version's note
        {pf.path(), {pending}, 0, "old", true}, {pf.path(), {pending, "commit o", "back"}, 5, "old", true},
        {pf.path(), {}, 0, "old", true}, {pf.path(), {pending, "commit n 1:2:3:4:5", "back"}, 7, "old", true},
        {pf.path(), {pending, "commit n @", "back"}, 9, "user", true}};
    for (const auto& [folder, lines, make, want, ours] : cases) {
        QDir(data).removeRecursively(), QDir().mkpath(data), QDir().mkpath(out + "photos.qmpending-7-1");
        writeRaw(db, "old"), writeRaw(pending, "new"), writeRaw(doc, "doc"), writeRaw(theirs, "theirs");
        if (make == 1) QFile::remove(pending), QFile::link(doc, pending);
        if (make == 2) QFile::remove(pending), ::mkfifo(pending.toUtf8(), 0600);
        if (make == 3) QFile::remove(db), QDir().mkdir(db);
        if (make == 4) QFile::link(doc, kept);
        if (make == 5) QFile::rename(pending, db), writeRaw(kept, "old");
        if (make == 7) QFile::remove(pending);
        if (make == 8) ::link(QFile::encodeName(db), QFile::encodeName(kept));
        struct stat st {};
        ::lstat(QFile::encodeName(pending), &st);
        const QByteArray id = QString::asprintf("%lu:%lu:3:%ld:%ld", st.st_dev, st.st_ino, st.st_mtim.tv_sec,
                                                st.st_mtim.tv_nsec).toLatin1();
        if (make == 9) QFile::remove(db), QFile::rename(pending, db), QFile::remove(db), writeRaw(db, "user");
        const QString note = QFileInfo(folder).canonicalFilePath() + "/qmcommit-7-2";
        QFile::remove(note + ".bad");
        QByteArray text = lines.isEmpty() ? QByteArray() : QFile::encodeName(lines.join(u'\n') + u'\n');
        text.replace("@", id);
        writeRaw(note, make == 6 ? text.chopped(1) : text);
        ScriptedUi ui;
        if (!ours)
            ui.answer(vb::OK, "The note " + note + " of an unfinished save names files this program did not "
                              "write. It was set aside as qmcommit-7-2.bad and no file was changed.");
        qtext::RemoveLeftovers(data);
        SCOPED_TRACE(lines.join(u' ').toStdString());
        EXPECT_EQ(QFile::exists(note + ".bad"), !ours);
        EXPECT_EQ(QFileInfo(db).isFile() ? readRaw(db) : "dir", want);
        EXPECT_EQ(readRaw(doc) + readRaw(theirs), "doctheirs");
        EXPECT_FALSE(QFile::exists(out + "photos") || QFile::exists(out + "site.mdb") || QFile::exists(note));
        EXPECT_EQ(QFileInfo(pending).isSymLink() || QFileInfo::exists(pending), make == 1 || make == 2);
        EXPECT_EQ(QFileInfo(kept).isSymLink() || QFileInfo::exists(kept), make == 4);
    }
    const QStringList names{pf.file("page-1.bmp"), pf.file("page-2.bmp"), pf.file("page.dxf")};
    for (const QString& n : names) writeRaw(n, "old");
    ScriptedUi ui;
    ui.allowAny();
    // Renames and links fail from the from-th on, as on a share that goes bad part-way.
    int calls = 0, from = 0;
    for (int failing = 1;; ++failing) {
        calls = 0, from = failing, ui.texts.clear();
        qtext::renameFaultHook() = [&] { return ++calls >= from ? EIO : 0; };
        QString why;
        qtext::PendingSet set;
        for (const QString& n : names) set.add(n, QByteArray("new"));
        const int error = errorOf([&] { set.commit(); }, &why);
        SCOPED_TRACE(failing);
        if (calls < failing) { // none failed: the new set
            for (const QString& n : names) EXPECT_EQ(readRaw(n), "new");
            EXPECT_EQ(error, 0);
            break;
        }
        EXPECT_EQ(QString::number(error) + why, "75" + names.last()); // the file saved
        // Each old version is in its file, or in the kept file that the one message names.
        QStringList kept;
        for (const QString& n : names) {
            const QStringList k = QDir(pf.path()).entryList({QFileInfo(n).fileName() + ".qmold-*"});
            EXPECT_EQ(readRaw(n) + (k.isEmpty() ? "" : readRaw(pf.file(k[0]))), k.isEmpty() ? "old" : "newold");
            for (const QString& f : k)
                kept << "The old version of " + n + " could not be put back. It is kept as " + pf.file(f) + ".";
        }
        const QStringList message = kept.isEmpty() ? QStringList() : QStringList{kept.join(u'\n')};
        EXPECT_EQ(ui.texts, message);
        const QStringList left = filesIn(pf.path());
        EXPECT_EQ(left.filter(".qmpending-"), QStringList());
        EXPECT_EQ(left.filter(QRegularExpression("^qmcommit-\\d+-\\d+$")).size(), message.isEmpty() ? 0 : 1);
        // The next start while the renames still fail keeps all; once they work, the old set is back.
        calls = 0, from = 1;
        qtext::RemoveLeftovers(pf.path());
        EXPECT_EQ(filesIn(pf.path()), left);
        EXPECT_EQ(ui.texts, message + message);
        qtext::renameFaultHook() = nullptr;
        qtext::RemoveLeftovers(pf.path());
        for (const QString& n : names) EXPECT_EQ(readRaw(n), "old");
        EXPECT_EQ(filesIn(pf.path()), QStringList({"page-1.bmp", "page-2.bmp", "page.dxf"}));
    }
    qtext::renameFaultHook() = nullptr;
    // A set whose folder is not there now (a share not mounted) waits for a start that finds it.
    writeRaw(pf.file("qmcommit-7-5"), QFile::encodeName(pf.file("gone/x.qmpending-7-4") + "\ncommit n\n"));
    qtext::RemoveLeftovers(data);
    EXPECT_TRUE(QFile::exists(pf.file("qmcommit-7-5")));
    QFile::remove(pf.file("qmcommit-7-5"));

    // Killed after each step of a set save, its files changed before the next start: a file of the user's
    // under a target (change 0, 1), the folder replaced by a link (2) or empty, as a share's mount point (3).
    // Nothing not the save's is touched, a kept old file left is named; a set not there waits, then settles.
    const QString site = pf.file("far/site/"), away = pf.file("far/away/"), a = site + "a.dxf", b = site + "b.bmp";
    const auto listing = [&](const QString& f) {
        QStringList l = filesIn(f);
        return std::accumulate(l.begin(), l.end(), QString(), [&](QString s, QString n) { return s + n + readRaw(f + n); });
    };
    const auto reset = [&] { QDir(pf.file("far")).removeRecursively(), QDir().mkpath(site), writeRaw(a, "old"); };
    const auto notes = [&] { return QDir(pf.path()).entryList({"qmcommit-*"}); };
    const auto save = [&](const QStringList& files, const char* bytes) {
        qtext::PendingSet set;
        for (const QString& n : files) set.add(n, QByteArray(bytes));
        set.commit();
    };
    for (int change = 0; change < 4; ++change) {
        reset();
        const int steps = KillAtEachStep([&] { save({b, a}, "new"); }, [&](int k) {
            SCOPED_TRACE(QString("change %1 step %2").arg(change).arg(k).toStdString());
            const QStringList noted = notes();
            const QString before = listing(site), user = change ? a : b;
            ui.texts.clear();
            if (change < 2) QFile::remove(user), writeRaw(user, "user");
            else QDir().rename(site, away), change == 2 ? QFile::link(away, site.chopped(1)) : QDir().mkdir(site);
            qtext::RemoveLeftovers(pf.path());
            for (const QString& k : QDir(site).entryList({"*.qmold-*"}))
                EXPECT_TRUE(change > 1 || ui.texts.join(' ').contains(site + k));
            if (change < 2) EXPECT_EQ(readRaw(user), "user");
            else {
                EXPECT_EQ(notes(), k > 1 ? noted : QStringList()); // at step 1 the note names no file yet
                EXPECT_EQ(listing(away), before);
                QFile::remove(site.chopped(1)), QDir().rmdir(site), QDir().rename(away, site);
                qtext::RemoveLeftovers(pf.path());
                EXPECT_EQ(listing(site), k < 7 ? "a.dxfold" : "a.dxfnewb.bmpnew");
            }
            EXPECT_EQ(notes().size(), 0 + (change < 2 && !ui.texts.isEmpty()));
            for (const QString& n : notes()) QFile::remove(pf.file(n));
            reset();
        });
        EXPECT_EQ(steps, 10);
    }

    // Saved through a linked folder whose file is a relative link, a chain of links, a plain link: the
    // file the system reads is the new one, the links stay, nothing else is written.
    const QString top = pf.file("top/");
    QDir().mkpath(top + "deep/far"), QDir().mkpath(top + "deep/real"), QDir().mkpath(top + "real");
    writeRaw(top + "deep/real/a.dxf", "old"), writeRaw(top + "real/a.dxf", "theirs");
    for (const auto& [to, at] : {std::pair("deep/far", "farlink"), std::pair("../real/a.dxf", "deep/far/a.dxf"),
                                 std::pair("mid.dxf", "c.dxf"), std::pair("deep/real/c.dxf", "mid.dxf"),
                                 std::pair("deep/real/p.dxf", "p.dxf")})
        ::symlink(to, QFile::encodeName(top + at));
    for (const auto& [saved, real, links] : {std::tuple("farlink/a.dxf", "deep/real/a.dxf", "farlink deep/far/a.dxf"),
                                             std::tuple("c.dxf", "deep/real/c.dxf", "c.dxf mid.dxf"),
                                             std::tuple("p.dxf", "deep/real/p.dxf", "p.dxf")}) {
        qtext::PendingSet set;
        set.add(top + "page-1.bmp", QByteArray("new")), set.add(top + saved, QByteArray(saved)), set.commit();
        EXPECT_EQ(readRaw(top + real), saved);
        for (const QString& l : QString(links).split(' '))
            EXPECT_TRUE(QFileInfo(top + l).isSymLink()) << l.toStdString();
    }
    EXPECT_EQ(readRaw(top + "real/a.dxf"), "theirs");

    // Two instances saving one set, the first held once its first file is in place (after 11 steps):
    // the second is refused after a moment; the first goes on and ends well, its set whole.
    int held[2], go[2], done = 0, status = -1, c = 0;
    ASSERT_EQ(::pipe(held) | ::pipe(go), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        qtext::saveStepHook() = [&] { ++done == 12 && ::write(held[1], "h", 1) + ::read(go[0], &c, 1); };
        ::_exit(errorOf([&] { save(names, "first"); }));
    }
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    EXPECT_EQ(errorOf([&] { save(names, "second"); }), 75);
    EXPECT_EQ(::write(go[1], "g", 1) + ::waitpid(first, &status, 0) + status, 1 + first);
    for (const QString& n : names) EXPECT_EQ(readRaw(n), "first");
}
