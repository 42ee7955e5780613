/*
 * Checks how numbers are read from text and how the machine takes typed input. The parsing rules
 * are tested on parseNumber directly; inputnumber and inputtext are driven by tables whose rows
 * pair what was left in inputBuffer with the lines a scripted entry will answer. A row loads both,
 * makes one call and compares the target, the text left in the buffer and what the fake voice was
 * given to say. Since the calls change that state, init builds a fresh machine and entry for every
 * row.
 */
#include "core/eventpump.h"
#include "fakes/machinefixture.h"
#include "fakes/scripteddataentry.h"
#include "runtime/machine.h"
#include "runtime/numberformat.h"

#include <QTest>

// Lets a table column hold an optional number, where an empty one means that the text is not a
// number.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

using Lines = QList<std::optional<QString>>;

}  // namespace

class TestDataInput : public QObject {
    Q_OBJECT

    std::unique_ptr<fakes::MachineFixture> m_run;
    // Handed to the machine by address, so init renews it by assignment, which keeps that address
    // valid.
    fakes::ScriptedDataEntry m_entry;

private slots:
    // QTest runs this before each row of a table, not once per table. The separator is set here so
    // that no row depends on the one the machine starts with.
    void init() {
        m_run = std::make_unique<fakes::MachineFixture>();
        m_entry = fakes::ScriptedDataEntry();
        m_run->machine.setDataEntry(&m_entry);
        m_run->machine.decimalSeparator = ',';
    }

    // Runs after a failed row too, and lets the machine go while the entry it was given still
    // exists.
    void cleanup() { m_run.reset(); }

    void parseNumberReadsOnlyNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<char>("separator");
        QTest::addColumn<std::optional<double>>("value");
        const std::optional<double> none;
        QTest::newRow("digit") << "5" << ',' << std::optional(5.0);
        QTest::newRow("blanks around") << "  -12  " << ',' << std::optional(-12.0);
        QTest::newRow("plus") << "+7" << ',' << std::optional(7.0);
        QTest::newRow("comma fraction") << "2,5" << ',' << std::optional(2.5);
        // The separator not in force is refused rather than skipped: "2.5" must not come out as 2
        // or 25.
        QTest::newRow("stop in a comma locale") << "2.5" << ',' << none;
        QTest::newRow("stop fraction") << "2.5" << '.' << std::optional(2.5);
        QTest::newRow("comma in a stop locale") << "2,5" << '.' << none;
        QTest::newRow("exponent") << "1,5e3" << ',' << std::optional(1500.0);
        // 25E-1 is 25 × 0.1 = 2.5, so a capital E and a signed exponent count, with no fraction
        // needed before them.
        QTest::newRow("negative exponent") << "25E-1" << ',' << std::optional(2.5);
        QTest::newRow("exponent without digits") << "1e" << ',' << none;
        QTest::newRow("letters") << "abc" << ',' << none;
        QTest::newRow("trailing letter") << "5x" << ',' << none;
        QTest::newRow("inner blank") << "1 2" << ',' << none;
        QTest::newRow("sign alone") << "-" << ',' << none;
        QTest::newRow("blanks only") << "   " << ',' << none;
        // The largest double is about 1.8e308, so 1e999 must give no value instead of infinity.
        QTest::newRow("beyond a double") << "1e999" << ',' << none;
        QTest::newRow("tab is not a blank") << "\t5" << ',' << none;
    }

    void parseNumberReadsOnlyNumbers() {
        QFETCH(QString, text);
        QFETCH(char, separator);
        QFETCH(std::optional<double>, value);
        m_run->machine.decimalSeparator = separator;
        QCOMPARE(runtime::parseNumber(text.toStdString(), m_run->machine.decimalSeparator), value);
    }

    // Mode 0 drops the buffer and asks without a prompt, mode 1 uses the buffer first and prompts
    // only when it is empty, and mode 2 drops the buffer and prompts before every try.
    void inputnumberReadsTypedLines_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<Lines>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("bufferAfter");
        QTest::addColumn<int>("asks");
        QTest::addColumn<QStringList>("printed");

        const QString retype = "Prosím přepiš";
        const QString prompt = "Vlož data";
        QTest::newRow("a digit") << 0 << "" << Lines{"5"} << 5.0 << "" << 1 << QStringList{};
        // A blank line is taken as 0 and not asked again, although parseNumber finds no number in
        // blanks.
        QTest::newRow("empty line") << 0 << "" << Lines{""} << 0.0 << "" << 1 << QStringList{};
        QTest::newRow("blanks only") << 0 << "" << Lines{"   "} << 0.0 << "" << 1 << QStringList{};
        // The value ends at the first comma even where the comma is also the decimal separator:
        // nothing stands before it, which gives 0, and "5" waits in the buffer.
        QTest::newRow("comma first") << 0 << "" << Lines{",5"} << 0.0 << "5" << 1 << QStringList{};
        QTest::newRow("two values") << 0 << "" << Lines{"5,6"} << 5.0 << "6" << 1 << QStringList{};
        QTest::newRow("letters, then a number")
            << 0 << "" << Lines{"abc", "7"} << 7.0 << "" << 2 << QStringList{retype};
        // The 8 goes with the bad x: the new line replaces the whole answer, so 9 is read and the
        // buffer ends empty.
        QTest::newRow("bad first value loses the rest")
            << 0 << "" << Lines{"x,8", "9"} << 9.0 << "" << 2 << QStringList{retype};
        QTest::newRow("mode 0 drops what is left")
            << 0 << "6" << Lines{"1"} << 1.0 << "" << 1 << QStringList{};
        QTest::newRow("mode 1 takes what is left")
            << 1 << "6" << Lines{} << 6.0 << "" << 0 << QStringList{};
        // Letters left in the buffer give 0 without a question, whereas the same letters typed at
        // a question are asked for again. Only "abc" is used up, and "4" stays for the next read.
        QTest::newRow("mode 1 with letters left")
            << 1 << "abc,4" << Lines{} << 0.0 << "4" << 0 << QStringList{};
        QTest::newRow("mode 1 asks with the prompt")
            << 1 << "" << Lines{"3"} << 3.0 << "" << 1 << QStringList{prompt};
        // The 9 is dropped and "?" is no number, so the order spoken is prompt, request to retype,
        // prompt.
        QTest::newRow("mode 2 prompts before each try")
            << 2 << "9" << Lines{"?", "4"} << 4.0 << "" << 2 << QStringList{prompt, retype, prompt};
        // Closing the entry ends the call after one question and leaves the target at the -1 it
        // held before.
        QTest::newRow("closed without confirming")
            << 0 << "" << Lines{std::nullopt} << -1.0 << "" << 1 << QStringList{};
    }

    void inputnumberReadsTypedLines() {
        QFETCH(int, mode);
        QFETCH(QString, buffer);
        QFETCH(Lines, typed);
        QFETCH(double, value);
        QFETCH(QString, bufferAfter);
        QFETCH(int, asks);
        QFETCH(QStringList, printed);
        m_run->machine.inputBuffer = buffer.toStdString();
        for (const auto& line : typed) {
            m_entry.lines.push_back(line ? std::optional(line->toStdString()) : std::nullopt);
        }
        // No row types -1, so finding it afterwards proves that the call left the target alone.
        double target = -1;
        m_run->machine.inputnumber(target, static_cast<runtime::InputMode>(mode));
        QCOMPARE(target, value);
        QCOMPARE(QString::fromStdString(m_run->machine.inputBuffer), bufferAfter);
        QCOMPARE(m_entry.asks, asks);
        QStringList spoken;
        // Messages are checked through the voice, in the order spoken; an empty list means that
        // the call had to stay silent.
        for (const std::string& text : m_run->spoken.voice->texts()) {
            spoken << QString::fromStdString(text);
        }
        QCOMPARE(spoken, printed);
    }

    // Text for a string: up to the next comma, without the blanks around it.
    void inputtextTakesTheTypedTextUpToAComma_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<Lines>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("bufferAfter");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("a word") << 0 << "" << Lines{"  pes "} << "pes"
                                << "" << QStringList{};
        // The blank after the comma stays in the buffer. Blanks are cut only when a piece is
        // taken, as the next row shows with the same leftover.
        QTest::newRow("two words") << 0 << "" << Lines{"pes, kočka"} << "pes"
                                   << " kočka" << QStringList{};
        QTest::newRow("mode 1 takes what is left") << 1 << " kočka" << Lines{} << "kočka"
                                                   << "" << QStringList{};
        QTest::newRow("mode 2 asks with the prompt") << 2 << "zbytek" << Lines{"myš"} << "myš"
                                                     << "" << QStringList{"Vlož data"};
        // An empty line is an answer and overwrites the target with an empty string, while closing
        // the entry keeps the old text.
        QTest::newRow("an empty line") << 0 << "" << Lines{""} << ""
                                       << "" << QStringList{};
        QTest::newRow("closed without confirming") << 0 << "" << Lines{std::nullopt} << "before"
                                                   << "" << QStringList{};
    }

    void inputtextTakesTheTypedTextUpToAComma() {
        QFETCH(int, mode);
        QFETCH(QString, buffer);
        QFETCH(Lines, typed);
        QFETCH(QString, value);
        QFETCH(QString, bufferAfter);
        QFETCH(QStringList, printed);
        m_run->machine.inputBuffer = buffer.toStdString();
        for (const auto& line : typed) {
            m_entry.lines.push_back(line ? std::optional(line->toStdString()) : std::nullopt);
        }
        // Text that no row types, so an untouched target can be told from one set to an empty
        // string.
        std::string target = "before";
        m_run->machine.inputtext(target, static_cast<runtime::InputMode>(mode));
        QCOMPARE(QString::fromStdString(target), value);
        QCOMPARE(QString::fromStdString(m_run->machine.inputBuffer), bufferAfter);
        QStringList spoken;
        for (const std::string& text : m_run->spoken.voice->texts()) {
            spoken << QString::fromStdString(text);
        }
        QCOMPARE(spoken, printed);
    }
};

QTEST_GUILESS_MAIN(TestDataInput)
#include "tst_datainput.moc"
