#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// A BASIC program as the parser leaves it: every statement in one list, in the order of the
// lines, and the lines' numbers pointing into it.
namespace basic {

// How deep expressions and IFs within IFs may nest: deeper ones are refused when the program is
// read, so that neither reading nor running it can run out of stack.
constexpr int maxNesting = 200;

struct Function;

struct Expression {
    enum class Kind { number, text, variable, unary, binary, function };
    Kind kind = Kind::number;
    bool isString = false;
    double number = 0;
    std::string name;  // a variable or function name, an operator, or a string's bytes
    const Function* function = nullptr;  // the built-in one called
    std::vector<std::unique_ptr<Expression>> operands;
    int depth = 1;  // of the tree below it, this node included
};

using ExpressionPtr = std::unique_ptr<Expression>;

struct PrintItem {
    ExpressionPtr value;
    int separator = 0;  // 1 after ";", 2 after ",", 0 after the last item
};

struct Statement {
    enum class Kind {
        print,
        input,
        let,
        ifThen,
        jump,
        gosub,
        returnFromGosub,
        forLoop,
        next,
        end,
        randomize,
        beep,
        click,
        sound,
    };
    Kind kind = Kind::end;
    int line = 0;
    std::vector<PrintItem> items;       // print
    std::vector<std::string> names;     // input targets; let, for, next: the variable
    bool prompt = false;                // input: "INPUT ? a" prints the prompt
    std::vector<ExpressionPtr> values;  // let: value; if: condition; for: from, to, step;
                                        // click: n; sound: duration, octave, tones
    int target = 0;                     // jump, gosub, if: the line jumped to (0: none)
    std::size_t elsewhere = 0;          // if: first statement of the next line, where a false
                                        // condition goes on; for: the statement after its NEXT
};

struct Program {
    std::vector<Statement> statements;
    std::map<int, std::size_t> lines;  // line number to its first statement
};

}  // namespace basic
