// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/addrecords.h"

#include "platform/dates.h"
#include "platform/numbers.h"
#include "platform/qmerror.h"
#include "platform/sampledb.h"
#include "platform/uiservice.h"
#include "project/knownsources.h"
#include "project/modgw.h"

#include <QSet>

#include <algorithm>

namespace {

// A date typed into the grid is refused unless it uses "/", although dashes would parse.
struct BadDate {};

// Duplicate keys and fields too small get fixed texts; any other database error shows its number
// and its detail.
void reportAddFault(const QmError& e) {
    switch (e.number()) {
    case dberr::DuplicateKey:
        warn(QStringLiteral("Cannot Add:  Duplicate Record Found"));
        break;
    case dberr::FieldTooSmall:
        warn(QStringLiteral(
            "Cannot Add: Either source name is longer than 10 characters or data is longer than "
            "8 characters.  Shorten one of these and try again."));
        break;
    default:
        warn(QStringLiteral("Cannot Add: error # ") + qnum::CaptionNum(e.number()) +
             QStringLiteral(" occured: ") + e.detail());
    }
}

// The sources of the records that the project does not have, each once in column order with its
// column, the first few of them (more: there are others).
struct UnknownColumns {
    QStringList named;
    bool more = false;
    QSet<QString> seen;
    // Sources that differ only in letter case count once, keeping the column of the first. Once
    // NamedUnknownSources names are listed, later sources only set more.
    void add(const QString& source, qsizetype column) {
        const QString key = nocaseKey(source);
        if (seen.contains(key)) return;
        seen.insert(key);
        if (named.size() < NamedUnknownSources)
            named << QStringLiteral("%1 (column %2)").arg(source).arg(column);
        else
            more = true;
    }
};

// Worded as the import's question, which names the same consequence.
QString unknownSourcesQuestion(const UnknownColumns& u, qsizetype records) {
    QString names = u.named.join(QStringLiteral(", "));
    // The trailing ", ..." tells the user that more sources were left unnamed.
    if (u.more) names += QStringLiteral(", ...");
    return QStringLiteral("The project does not have the %1 %2.  Records of a source the project does not "
                          "have cannot be shown or deleted until the source is added to the project.\r\n\r\n"
                          "Add the %3 anyway?")
        .arg(u.named.size() == 1 ? QStringLiteral("source") : QStringLiteral("sources"), names,
             records == 1 ? QStringLiteral("record") : QStringLiteral("records"));
}

} // namespace

AddResult AddRecords(const QList<AddColumn>& columns) {
    const ModGW& m = modgw();
    // An empty grid returns before the database is opened, so no transaction is begun.
    if (columns.isEmpty()) return AddResult::Nothing;
    SampleDb db;
    try {
        db.open(m.DatabaseFile);
        // Fields beyond the table's own are never filled: with NumParams 12 and a table of
        // FixedFields + 10 fields, only 10 values are stored per record.
        const int params = std::min(m.NumParams, int(db.fields().size()) - sampledb::FixedFields);
        const KnownSources known(ProjectSources());
        UnknownColumns unknown;
        db.begin();
        QStringList values;
        for (qsizetype k = 0; k < columns.size(); ++k) {
            const AddColumn& col = columns[k];
            const QString source = col.value(0).trimmed();
            QString date = col.value(1).trimmed();
            // For columns dated "1/2/20", "" and "", the second and third columns take the first
            // column's date. If no column to the left has a date, date stays empty and the check
            // below throws BadDate.
            for (qsizetype left = k - 1; date.isEmpty() && left >= 0; --left)
                date = columns[left].value(1).trimmed();
            // The text is parsed as typed before the two-digit year is widened, so a date without
            // "/" is refused even when it would parse.
            if (!date.contains(u'/') || !qdate::Parse(date)) throw BadDate{};
            const auto when = qdate::Parse(qdate::FixTwoDigitYear(date));
            values = {source, qdate::ToIso(*when), col.value(2).trimmed()};
            for (int i = 1; i <= params; ++i) {
                const QString typed = col.value(2 + i);
                // An empty cell stores the ParamTable entry of parameter i; a blank of spaces is
                // kept as typed.
                values << (typed.isEmpty() ? m.ParamTable[i][5] : typed);
            }
            // A duplicate or overlong value raises QmError here, and the catch below undoes every
            // earlier insert.
            db.insert(values);
            // The column is reported 1-based.
            if (!known.known(source)) unknown.add(source, k + 1);
        }
        // Asked only once every record was taken, so that a refusal comes first; No keeps nothing.
        if (!unknown.named.isEmpty() &&
            ui().MsgBox(unknownSourcesQuestion(unknown, columns.size()),
                        vb::YesNo | vb::Question | vb::DefaultButton2, titleEmpty) != vb::Yes) {
            db.rollback();
            return AddResult::Refused;
        }
        db.commit();
        return AddResult::Added;
    } catch (const BadDate&) {
        db.rollback();
        warn(QStringLiteral("Bad Date Format"));
    } catch (const QmError& e) {
        // The error may come from open itself, before any transaction was begun.
        if (db.isOpen()) db.rollback();
        reportAddFault(e);
    }
    return AddResult::Refused;
}
