/*
 * Runs a parsed BASIC program by stepping m_next through its flat list of statements, with the
 * jump places inside blocks already worked out in the statements. Expressions are evaluated
 * recursively: number and text call each other and the built-in functions, which fetch their
 * arguments back through CallArguments. Variables, open FOR loops, waiting GOSUBs and the place in
 * DATA last for the whole run, and everything seen or heard goes through Host. Faults leave as
 * BasicError with the line kept in m_line, so m_line has to be set before a statement executes.
 */
#include "basic/interpreter.h"

#include "basic/basicerror.h"
#include "basic/functions.h"
#include "basic/host.h"
#include "core/trace.h"
#include "core/usererror.h"
#include "sound/sounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace basic {
namespace {

// A program that never asks or prints still lets the window handle its events this often.
constexpr unsigned statementsBetweenEvents = 256;

// How many GOSUBs may wait for their RETURN: a program that calls itself without end stops
// here, long before it could fill the memory.
constexpr std::size_t maxGosubDepth = 1000;

// The clicks of the wave bank, and the tones it can sound: octaves from 0 (one above 9 takes the
// last one again), pitches up to what a pupil can hear, at most as many tones as the cues play
// together.
constexpr double lastClick = 20;
constexpr double highestPitch = 20000;

// A pause of up to an hour; a longer one is a mistake in the lesson.
constexpr double longestPause = 3'600'000;

// True is -1 and false 0, so PRINT 2 > 1 gives -1; conditions take any number but 0 as true.
double truth(bool value) {
    return value ? -1 : 0;
}

// Strings compare byte by byte, not by the value they spell: "10" < "9" is true, while 10 < 9 is
// false. An operator that matches none of the tests is taken as >=.
template <typename T>
double compare(const std::string& op, const T& left, const T& right) {
    if (op == "=") {
        return truth(left == right);
    }
    if (op == "<>") {
        return truth(left != right);
    }
    if (op == "<") {
        return truth(left < right);
    }
    if (op == "<=") {
        return truth(left <= right);
    }
    if (op == ">") {
        return truth(left > right);
    }
    return truth(left >= right);
}

}  // namespace

// Plain variables are reached by slot, one for each entry of program.variables; array elements are
// looked up by name instead.
Interpreter::Interpreter(const Program& program, Host& host)
    : m_program(program), m_host(host), m_variables(program.variables.size()) {}

// Ends at END, past the last statement, or when the user asks to stop, which is looked at before
// each statement. It resets none of the interpreter's state, so a fresh run needs a fresh
// Interpreter.
void Interpreter::run() {
    try {
        unsigned sinceEvents = 0;
        while (!m_ended && m_next < m_program.statements.size() && !m_host.stopRequested()) {
            // m_next moves on before the statement executes: a jump simply overwrites it, and
            // GOSUB and FOR can store it as the statement to come back to.
            const Statement& statement = m_program.statements[m_next++];
            m_line = statement.line;
            execute(statement);
            if (++sinceEvents == statementsBetweenEvents) {
                sinceEvents = 0;
                m_host.handleEvents();
            }
        }
    } catch (const BasicError&) {
        // BasicError is itself a std::exception, so this handler must stay ahead of the general
        // one, or each fault of the pupil's would turn into an internal one.
        throw;
    } catch (const core::UserError&) {
        // What the run time tells the user in words of its own, a file that cannot be read.
        throw;
    } catch (const std::exception& error) {
        // Not the pupil's concern what it was: the line is, and the trace keeps the rest.
        core::trace("basic:internal", error.what());
        throw BasicError(Fault::internal, m_line);
    }
}

// at throws for a line that is not there, and run would then report an internal fault, so targets
// must have been checked beforehand.
std::size_t Interpreter::lineStart(int line) const {
    return m_program.lines.at(line);
}

void Interpreter::execute(const Statement& statement) {
    switch (statement.kind) {
        case Statement::Kind::print:
            // A bare PRINT still ends the line.
            if (statement.items.empty()) {
                m_host.printtext("", runtime::PrintEnd::newLine);
            }
            // Each item is evaluated just before it is printed: in PRINT 1; 1/0 the 1 is shown
            // before the division fails.
            for (const PrintItem& item : statement.items) {
                if (item.value->isString) {
                    m_host.printtext(text(*item.value), item.separator);
                } else {
                    m_host.printnumber(item.separator, number(*item.value));
                }
            }
            break;
        case Statement::Kind::input:
            input(statement);
            break;
        case Statement::Kind::let:
            // The value is evaluated before the indexes of the target, for strings and numbers
            // alike, so when both are wrong the fault in the value is the one told.
            if (statement.targets.front()->isString) {
                assignText(*statement.targets.front(), text(*statement.values.front()));
            } else {
                numberAt(*statement.targets.front()) = number(*statement.values.front());
            }
            break;
        case Statement::Kind::ifThen:
            // A true condition without a line number just falls through to the next statement,
            // which is the THEN part; a target of 0 stands for no line.
            if (number(*statement.values.front()) == 0) {
                m_next = statement.elsewhere;
            } else if (statement.target != 0) {
                m_next = lineStart(statement.target);
            }
            break;
        case Statement::Kind::skip:
            m_next = statement.elsewhere;
            break;
        case Statement::Kind::jump:
            m_next = lineStart(statement.target);
            break;
        case Statement::Kind::gosub:
            callSubroutine(statement.target);
            break;
        case Statement::Kind::onJump: {
            // A choice outside the list goes on with the next statement, as classic BASIC does.
            const double choice = std::trunc(number(*statement.values.front()));
            if (choice >= 1 && choice <= double(statement.choices.size())) {
                const int target = statement.choices[static_cast<std::size_t>(choice) - 1];
                if (statement.subroutine) {
                    callSubroutine(target);
                } else {
                    m_next = lineStart(target);
                }
            }
            break;
        }
        case Statement::Kind::whileLoop:
            // Unlike FOR, WHILE puts nothing on a stack: the condition is evaluated afresh on each
            // pass, and jumping out of the loop leaves nothing behind.
            if (number(*statement.values.front()) == 0) {
                m_next = statement.elsewhere;
            }
            break;
        case Statement::Kind::wend:
            m_next = statement.elsewhere;
            break;
        case Statement::Kind::dim:
            for (const ExpressionPtr& array : statement.targets) {
                // The sizes are evaluated when DIM runs, so DIM a(n) takes the value n has at that
                // moment.
                m_variables.dimension(array->name, indexes(*array), m_line);
            }
            break;
        case Statement::Kind::read:
            read(statement);
            break;
        case Statement::Kind::restore: {
            const auto first = m_program.dataAt.lower_bound(statement.target);
            m_nextData = first == m_program.dataAt.end() ? m_program.data.size() : first->second;
            break;
        }
        case Statement::Kind::clearScreen:
            m_host.clearScreen();
            break;
        case Statement::Kind::pause: {
            const double milliseconds = std::trunc(number(*statement.values.front()));
            // Checked before the cast, since a double too large for long long has no defined
            // conversion. Truncation comes first, so PAUSE -0.5 counts as 0 and passes.
            requireRange("PAUSE", milliseconds, 0, longestPause);
            m_host.pause(std::chrono::milliseconds(static_cast<long long>(milliseconds)));
            break;
        }
        case Statement::Kind::returnFromGosub:
            if (m_returns.empty()) {
                throw BasicError(Fault::returnWithoutGosub, m_line);
            }
            // Goes back to the statement after the GOSUB, which may be on the same line.
            m_next = m_returns.back();
            m_returns.pop_back();
            break;
        case Statement::Kind::forLoop:
            startLoop(statement);
            break;
        case Statement::Kind::next:
            nextLoop(statement);
            break;
        case Statement::Kind::end:
            m_ended = true;
            break;
        case Statement::Kind::randomize:
            m_host.rnd(-1);
            break;
        case Statement::Kind::beep:
            m_host.playbeep();
            break;
        case Statement::Kind::click: {
            // Fractions are dropped before the check: CLICK 20.9 plays click 20, but CLICK 0.5
            // becomes 0 and is refused.
            const double click = std::trunc(number(*statement.values.front()));
            requireRange("CLICK", click, 1, lastClick);
            m_host.playclick(click);
            break;
        }
        case Statement::Kind::sound: {
            // The first two values are the duration and the octave; the rest are tones. Their
            // number is checked before any of them is evaluated, and the fault's detail gives that
            // number.
            if (statement.values.size() - 2 > sound::maxTones) {
                throw BasicError(Fault::outOfRange, m_line,
                                 "SOUND " + std::to_string(statement.values.size() - 2));
            }
            const double duration = number(*statement.values[0]);
            const double octave = number(*statement.values[1]);
            requireRange("SOUND", std::trunc(octave), 0, std::numeric_limits<double>::infinity());
            std::vector<double> tones;
            for (std::size_t i = 2; i < statement.values.size(); ++i) {
                tones.push_back(number(*statement.values[i]));
                // The host is called only after the whole list has passed, so a wrong pitch at the
                // end means that no tone of the statement sounds.
                requireRange("SOUND", tones.back(), 0, highestPitch);
            }
            m_host.playtones(tones, duration, octave);
            break;
        }
    }
}

void Interpreter::callSubroutine(int target) {
    // The thousandth waiting GOSUB is still taken; the next one is the fault.
    if (m_returns.size() == maxGosubDepth) {
        throw BasicError(Fault::gosubTooDeep, m_line);
    }
    m_returns.push_back(m_next);
    m_next = lineStart(target);
}

void Interpreter::input(const Statement& statement) {
    for (std::size_t i = 0; i < statement.targets.size(); ++i) {
        // Only the first target can start a new line or follow the prompt; the later ones go on
        // with the same input.
        const runtime::InputMode mode = i > 0              ? runtime::InputMode::goOn
                                        : statement.prompt ? runtime::InputMode::prompted
                                                           : runtime::InputMode::newLine;
        const Expression& target = *statement.targets[i];
        if (target.isString) {
            std::string typed;
            m_host.inputtext(typed, mode);
            // Typed text that is too long is cut without a fault, while joining strings past the
            // same limit raises stringTooLong.
            typed.resize(std::min(typed.size(), maxStringLength));
            assignText(target, std::move(typed));
        } else {
            // The element is found before the pupil is asked, so that a wrong index is told first.
            double& place = numberAt(target);
            m_host.inputnumber(place, mode);
        }
    }
}

void Interpreter::read(const Statement& statement) {
    for (const ExpressionPtr& target : statement.targets) {
        if (m_nextData >= m_program.data.size()) {
            throw BasicError(Fault::outOfData, m_line);
        }
        // A string target takes the text of any item; a number target needs an item that holds a
        // number. The position moves on before the item is stored, so each item is used once.
        const DataItem& item = m_program.data[m_nextData++];
        if (target->isString) {
            assignText(*target, item.text);
        } else if (item.number) {
            numberAt(*target) = *item.number;
        } else {
            throw BasicError(Fault::stringForNumber, m_line, item.text);
        }
    }
}

// Evaluates the indexes from left to right, without checking them; the variables do that when the
// element is looked up.
std::vector<double> Interpreter::indexes(const Expression& element) {
    std::vector<double> values;
    for (const ExpressionPtr& index : element.operands) {
        values.push_back(number(*index));
    }
    return values;
}

// Gives the place itself, for both reading and writing, so LET, READ, INPUT and expressions find
// an element in the same way.
double& Interpreter::numberAt(const Expression& target) {
    if (target.kind == Expression::Kind::element) {
        return m_variables.numberElement(target.name, indexes(target), m_line);
    }
    return m_variables.number(target.slot);
}

void Interpreter::assignText(const Expression& target, std::string value) {
    if (target.kind == Expression::Kind::element) {
        m_variables.setTextElement(target.name, indexes(target), std::move(value), m_line);
    } else {
        m_variables.setText(target.slot, std::move(value), m_line);
    }
}

void Interpreter::requireRange(const char* statement, double value, double lowest,
                               double highest) const {
    // Written as a negated "inside" test so that a value that is no number fails as well; value <
    // lowest || value > highest would let it through.
    if (!(value >= lowest && value <= highest)) {
        throw BasicError(Fault::outOfRange, m_line,
                         std::string(statement) + " " + m_host.formatNumber(value));
    }
}

// Turns infinity and not-a-number into an overflow fault at the operation that made them: 10 ^ 400
// is too large, (-8) ^ 0.5 has no real result, and 0 ^ -1 ends here too rather than as a division
// by zero.
double Interpreter::finite(double value) const {
    if (!std::isfinite(value)) {
        throw BasicError(Fault::overflow, m_line);
    }
    return value;
}

void Interpreter::startLoop(const Statement& statement) {
    const std::size_t variable = statement.variables.front();
    // All three values are evaluated before the variable is set, so with i = 3, FOR i = i + 1 TO i
    // * 2 runs from 4 to 6.
    const double from = number(*statement.values[0]);
    const double limit = number(*statement.values[1]);
    const double step = statement.values[2] ? number(*statement.values[2]) : 1;
    // Starting a loop again forgets it and the loops inside it.
    const auto same = std::find_if(m_loops.begin(), m_loops.end(), [variable](const Loop& loop) {
        return loop.variable == variable;
    });
    // With loops i and j open, a new FOR i drops both. This keeps at most one open loop for each
    // variable, and a program that keeps jumping out of a loop and starting it again does not pile
    // them up.
    m_loops.erase(same, m_loops.end());
    m_variables.number(variable) = from;
    // Tested at the top: a loop whose limit is already passed runs no time.
    if (step >= 0 ? from > limit : from < limit) {
        // A place beyond the end of the program marks a FOR without its NEXT; exactly the end is
        // valid, when NEXT is the last statement. The fault is raised only if the body has to be
        // skipped, as in FOR i = 5 TO 1.
        if (statement.elsewhere > m_program.statements.size()) {
            throw BasicError(Fault::forWithoutNext, m_line);
        }
        m_next = statement.elsewhere;
        return;
    }
    // m_next already points past the FOR, at the first statement of the body.
    m_loops.push_back({variable, limit, step, m_next});
}

void Interpreter::nextLoop(const Statement& statement) {
    auto loop = m_loops.end();
    if (statement.variables.empty()) {
        if (!m_loops.empty()) {
            // NEXT without a name belongs to the innermost open loop.
            loop = m_loops.end() - 1;
        }
    } else {
        const std::size_t variable = statement.variables.front();
        loop = std::find_if(m_loops.begin(), m_loops.end(),
                            [variable](const Loop& open) { return open.variable == variable; });
    }
    if (loop == m_loops.end()) {
        throw BasicError(Fault::nextWithoutFor, m_line);
    }
    // NEXT i closes the loops inside i that were left open. Erasing from loop + 1 keeps loop
    // itself valid for the lines below.
    m_loops.erase(loop + 1, m_loops.end());
    double& counter = m_variables.number(loop->variable);
    counter += loop->step;
    // The counter is stepped before the test, so after FOR i = 1 TO 3 the variable holds 4. A step
    // of 0 counts as upward and repeats for as long as the counter is not above the limit.
    if (loop->step >= 0 ? counter <= loop->limit : counter >= loop->limit) {
        m_next = loop->body;
    } else {
        m_loops.pop_back();
    }
}

double Interpreter::number(const Expression& expression) {
    switch (expression.kind) {
        case Expression::Kind::number:
            return expression.number;
        case Expression::Kind::variable:
        case Expression::Kind::element:
            return numberAt(expression);
        case Expression::Kind::unary: {
            const double operand = number(*expression.operands.front());
            // Any unary operator but minus is a logical not: 0 gives -1, and every other number
            // gives 0.
            return expression.name == "-" ? -operand : truth(operand == 0);
        }
        case Expression::Kind::function:
            return function(expression);
        case Expression::Kind::binary:
            break;
        case Expression::Kind::text:
            throw BasicError(Fault::stringForNumber, m_line);
    }
    const Expression& leftSide = *expression.operands[0];
    const Expression& rightSide = *expression.operands[1];
    const std::string& op = expression.name;
    // With a string on the left, a comparison is the one operation that gives a number. A number
    // on the right then raises numberForString from text.
    if (leftSide.isString) {
        return compare(op, text(leftSide), text(rightSide));
    }
    // Both sides are evaluated whatever the operator, so AND and OR do not stop early: b <> 0 AND
    // a / b > 1 still fails when b is 0.
    const double left = number(leftSide);
    const double right = number(rightSide);
    if (op == "+") {
        return finite(left + right);
    }
    if (op == "-") {
        return finite(left - right);
    }
    if (op == "*") {
        return finite(left * right);
    }
    if (op == "/" || op == "MOD") {
        if (right == 0) {
            throw BasicError(Fault::divisionByZero, m_line);
        }
        // MOD keeps fractions and the sign of the left side: 7.5 MOD 2 is 1.5 and -7 MOD 3 is -1.
        return finite(op == "/" ? left / right : std::fmod(left, right));
    }
    if (op == "^") {
        return finite(std::pow(left, right));
    }
    if (op == "AND") {
        // A logical AND, not one of bits: 6 AND 1 gives -1, although the two share no bit.
        return truth(left != 0 && right != 0);
    }
    if (op == "OR") {
        return truth(left != 0 || right != 0);
    }
    return compare(op, left, right);
}

std::string Interpreter::text(const Expression& expression) {
    switch (expression.kind) {
        case Expression::Kind::text:
            return expression.name;
        case Expression::Kind::variable:
            return m_variables.text(expression.slot);
        case Expression::Kind::element:
            return m_variables.textElement(expression.name, indexes(expression), m_line);
        case Expression::Kind::binary: {
            std::string joined = text(*expression.operands[0]);
            const std::string right = text(*expression.operands[1]);
            // Tested before joining, so the result that is too long is never built: 20000 and
            // 20000 characters would make 40000.
            if (joined.size() + right.size() > maxStringLength) {
                throw BasicError(Fault::stringTooLong, m_line);
            }
            return joined += right;
        }
        case Expression::Kind::function:
            return stringFunction(expression);
        default:
            throw BasicError(Fault::numberForString, m_line);
    }
}

// A function's arguments, evaluated by this interpreter as the function asks for them.
class Interpreter::CallArguments final : public Arguments {
public:
    // Made for a single call and kept on the stack of function or stringFunction; it only refers
    // to the interpreter and the call.
    CallArguments(Interpreter& interpreter, const Expression& call)
        : m_interpreter(interpreter), m_call(call) {}
    std::size_t count() const override { return m_call.operands.size(); }
    double number(std::size_t index) override {
        // Evaluated anew at each request, so a function that asks twice for the same argument
        // repeats its effects, such as a nested RND. An index past the arguments throws from at,
        // so optional ones need a look at count first.
        return m_interpreter.number(*m_call.operands.at(index));
    }
    std::string text(std::size_t index) override {
        return m_interpreter.text(*m_call.operands.at(index));
    }
    [[noreturn]] void outOfRange(const std::string& detail) override {
        throw BasicError(Fault::outOfRange, m_interpreter.m_line, detail);
    }

private:
    Interpreter& m_interpreter;
    const Expression& m_call;
};

double Interpreter::function(const Expression& expression) {
    CallArguments arguments(*this, expression);
    // The result is checked here, so a built-in function may return infinity or no number and the
    // program gets an overflow fault on its line.
    return finite(expression.function->number(m_host, arguments));
}

std::string Interpreter::stringFunction(const Expression& expression) {
    CallArguments arguments(*this, expression);
    return expression.function->text(m_host, arguments);
}

}  // namespace basic
