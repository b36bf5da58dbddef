// SPDX-License-Identifier: GPL-3.0-or-later
#include "dbtest.h"
#include "project/addrecords.h"
#include "support/scriptedui.h"
#include "support/testenv.h"

#include <QSqlQuery>

namespace {

// Each test starts from a project of three parameters and eight sources with one record already in
// site.mdb; before keeps that file's raw bytes so a refused add can be checked to leave it byte
// for byte unchanged.
class AddTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        useProject({"pH", "Cl", "TCE"});
        // Default text for the third parameter: the expected rows show empty TCE cells becoming
        // "<1" while empty pH and Cl cells become "-".
        modgw().ParamTable[3][5] = "<1";
        // Each source goes into the row after the current count, which the pre-increment raises as
        // it goes.
        for (const char* s : {"A", "B", "C", "D", "E", "F", "G", "MW-1"}) // the project's sources
            modgw().SourceTable[++modgw().NumSources][1] = s;
        insert(file("site.mdb"), {{"MW-1", "1999-03-04", "", "6.5", "12", "<1"}});
        before = readRaw(file("site.mdb"));
    }
    // Drops the first row, the record SetUp inserted, so only the rows the test added are
    // compared.
    QList<QStringList> added() { return dump(file("site.mdb")).mid(1); }
    QByteArray before;
};

} // namespace

// B and C take A's date because theirs are empty. Two-digit years map 95 to 1995, 05 to 2005, 15
// to 2015 and 00 to 2000. Source and code are trimmed (" A " becomes "A"), while a cell of two
// spaces is kept as typed.
TEST_F(AddTest, AnEmptyDateIsCarriedFromTheLeftAndEmptyCellsTakeTheDefaultText) {
    const QList<AddColumn> cols = {
        {" A ", " 4/7/95 ", " D ", "7.1", "", "  "},
        {"B", "", "", "", "", ""},
        {"C", "", "", "6.9"},
        {"D", "4/7/05", "", "1", "2", "3"},
        {"E", "4/7/15"},
        {"F", "4/7/00"},
        {"G", "12/31/1925"},
    };
    EXPECT_EQ(AddRecords(cols), AddResult::Added);
    EXPECT_EQ(added(), QList<QStringList>({{"A", "1995-04-07", "D", "7.1", "-", "  "},
                                           {"B", "1995-04-07", "(null)", "-", "-", "<1"},
                                           {"C", "1995-04-07", "(null)", "6.9", "-", "<1"},
                                           {"D", "2005-04-07", "(null)", "1", "2", "3"},
                                           {"E", "2015-04-07", "(null)", "-", "-", "<1"},
                                           {"F", "2000-04-07", "(null)", "-", "-", "<1"},
                                           {"G", "1925-12-31", "(null)", "-", "-", "<1"}}));
    // The index is not unique: the same source, date and code again is one more record.
    EXPECT_EQ(AddRecords({{"MW-1", "3/4/1999", ""}}), AddResult::Added);
    // Seven added rows plus the repeated MW-1 record make 8.
    EXPECT_EQ(added().size(), 8);
    EXPECT_EQ(AddRecords({}), AddResult::Nothing);
    ScriptedUi ui; // asked once, sources the project has (letter case aside) left out; Yes stores all
    ui.answer(vb::Yes, "sources P (column 2), Q (column 3), R (column 4), S (column 5), T (column 6), ....");
    // "a" matches A apart from case, so only P to U are asked about. The message names five of
    // them and ends in "....". 8 + 7 columns gives 15.
    EXPECT_EQ(AddRecords({{"a", "3/4/99"}, {"P"}, {"Q"}, {"R"}, {"S"}, {"T"}, {"U"}}), AddResult::Added);
    EXPECT_EQ(added().size(), 15);
}

TEST_F(AddTest, EveryRefusalShowsItsMessageAndAddsNothing) {
    struct Case {
        QList<AddColumn> cols;
        const char* message;
        int style = vb::Exclamation;
    };
    // An empty date in the first column has nothing to its left to carry. 2/30 is refused even
    // beside an unknown source. ZZ-99 and zz-99 are named once. "123456789" is 9 characters, over
    // the limit of 8. "MW-1234567" has 10 characters and passes, while "MW-12345678" has 11. A
    // blank source name surfaces the engine's error 3315.
    const QList<Case> cases = {
        {{{"A", "", ""}, {"B", "1/2/2001"}}, "Bad Date Format"},
        {{{"A", "1/2/2001"}, {"B", "12-3-95"}}, "Bad Date Format"},
        {{{"ZZ-99", "1/2/2001"}, {"B", "2/30/2001"}}, "Bad Date Format"}, // refused before asking
        {{{"A", "1/2/2001"}, {"ZZ-99", ""}, {"zz-99"}},
         "The project does not have the source ZZ-99 (column 2).  Records of a source the project does not "
         "have cannot be shown or deleted until the source is added to the project.\r\n\r\n"
         "Add the records anyway?",
         vb::YesNo | vb::Question | vb::DefaultButton2}, // answered No
        {{{"A", "1/2/2001"}, {"B", "2/30/2001"}}, "Bad Date Format"},
        {{{"A", "1/2/2001"}, {"B", "", "", "123456789"}},
         "Cannot Add: Either source name is longer than 10 characters or data is longer than 8 characters.  "
         "Shorten one of these and try again."},
        {{{"A", "1/2/2001"}, {"MW-1234567", "1/3/2001"}, {"MW-12345678", "1/3/2001"}},
         "Cannot Add: Either source name is longer than 10 characters"},
        {{{"A", "1/2/2001", "ABCD"}}, "Cannot Add: Either source name"},
        {{{"A", "1/2/2001"}, {"  ", "1/2/2001"}}, "Cannot Add: error #  3315 occured: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedUi ui;
        // Warnings are acknowledged with OK; the add-anyway question is answered No.
        ui.answer(c.style == vb::Exclamation ? vb::OK : vb::No, c.message);
        EXPECT_EQ(AddRecords(c.cols), AddResult::Refused);
        EXPECT_EQ(ui.styles.value(0), c.style);
        EXPECT_EQ(ui.titles.value(0), titleEmpty);
        EXPECT_EQ(readRaw(file("site.mdb")), before);
    }
    // An engine that keeps duplicates out.
    {
        SampleDb db;
        db.open(file("site.mdb"));
        QSqlQuery q(db.database());
        // With this index the second column, the same source apart from case with the same date
        // and code, makes the add fail and the file stay as it was.
        ASSERT_TRUE(q.exec("CREATE UNIQUE INDEX \"one\" ON \"Data\" (\"Source\", \"Samp_Date\", \"Dup\")"));
    }
    const QByteArray unique = readRaw(file("site.mdb"));
    ScriptedUi ui;
    ui.answer(vb::OK, "Cannot Add:  Duplicate Record Found");
    EXPECT_EQ(AddRecords({{"MW-2", "1/2/2001", "X"}, {"mw-2", "1/2/2001", "X"}}), AddResult::Refused);
    EXPECT_EQ(readRaw(file("site.mdb")), unique);
}
