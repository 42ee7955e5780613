#pragma once

#include "basic/program.h"
#include "basic/variables.h"

#include <string>
#include <vector>

namespace basic {

class Host;

// Runs a parsed program from its first line to END, its last statement or the user's stop,
// through the host's calls only: in the shell, what it prints is shown and spoken, what it asks
// is typed in the answer dialog. Throws BasicError at the first fault, naming its line; anything
// else that goes wrong is an internal fault of the line, its cause in the trace. Contract: the
// host's thread.
class Interpreter {
public:
    Interpreter(const Program& program, Host& host);
    void run();

private:
    class CallArguments;
    struct Loop {
        std::size_t variable;
        double limit;
        double step;
        std::size_t body;
    };

    void execute(const Statement& statement);
    void callSubroutine(int target);
    void input(const Statement& statement);
    void read(const Statement& statement);
    // The values of an element's indexes.
    std::vector<double> indexes(const Expression& element);
    // Where a number is kept: a variable or an element.
    double& numberAt(const Expression& target);
    void assignText(const Expression& target, std::string value);
    void startLoop(const Statement& statement);
    void nextLoop(const Statement& statement);
    double number(const Expression& expression);
    std::string text(const Expression& expression);
    double function(const Expression& expression);
    std::string stringFunction(const Expression& expression);
    std::size_t lineStart(int line) const;
    // A fault on this line unless lowest <= value <= highest.
    void requireRange(const char* statement, double value, double lowest, double highest) const;
    // The value, or a fault on this line when it is too large to hold or no number at all.
    double finite(double value) const;

    const Program& m_program;
    Host& m_host;
    std::size_t m_next = 0;
    bool m_ended = false;
    int m_line = 0;
    Variables m_variables;
    std::size_t m_nextData = 0;
    std::vector<Loop> m_loops;
    std::vector<std::size_t> m_returns;
};

}  // namespace basic
