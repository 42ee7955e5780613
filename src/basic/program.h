#pragma once

#include "runtime/printmodes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A BASIC program as the parser leaves it: every statement in one list, in the order of the
// lines, and the lines' numbers pointing into it.
namespace basic {

// How deep expressions and IFs within IFs may nest: deeper ones are refused when the program is
// read, so that neither reading nor running it can run out of stack.
constexpr int maxNesting = 200;

// Arrays have one or two dimensions.
constexpr std::size_t maxDimensions = 2;

struct Function;

struct Expression {
    // An element is one of an array: its name, and its indexes as the operands.
    enum class Kind { number, text, variable, element, unary, binary, function };
    Kind kind = Kind::number;
    bool isString = false;
    double number = 0;
    std::string name;  // a variable or function name, an operator, or a string's bytes
    const Function* function = nullptr;  // the built-in one called
    std::vector<std::unique_ptr<Expression>> operands;
    std::size_t slot = 0;  // a variable's place among the program's variables
    int depth = 1;         // of the tree below it, this node included
};

using ExpressionPtr = std::unique_ptr<Expression>;

struct PrintItem {
    ExpressionPtr value;
    runtime::PrintEnd separator = runtime::PrintEnd::newLine;
};

struct Statement {
    enum class Kind {
        print,
        input,
        let,
        ifThen,
        skip,  // from the end of a THEN part over its ELSE part
        jump,
        gosub,
        onJump,
        returnFromGosub,
        forLoop,
        next,
        whileLoop,
        wend,
        dim,
        read,
        restore,
        end,
        randomize,
        beep,
        click,
        sound,
        clearScreen,
        pause,
    };
    Kind kind = Kind::end;
    int line = 0;
    std::vector<PrintItem> items;        // print
    std::vector<std::size_t> variables;  // for, next: the variable's slot
    std::vector<ExpressionPtr> targets;  // input, let, read: where the values go (variables or
                                         // elements); dim: the arrays with their upper bounds
    bool prompt = false;                 // input: "INPUT ? a" prints the prompt
    bool subroutine = false;             // onJump: ON ... GOSUB
    std::vector<ExpressionPtr> values;   // let: value; if, while, on: condition or choice;
                                         // for: from, to, step; click: n; sound: duration,
                                         // octave, tones; pause: milliseconds
    int target = 0;                      // jump, gosub, if, restore: the line (0: none)
    std::vector<int> choices;            // onJump: the lines chosen from
    std::size_t elsewhere = 0;           // if: where a false condition goes on; skip: the end of
                                         // the line; for: the statement after its NEXT; while:
                                         // after its WEND; wend: its WHILE
};

// A value of a DATA statement: its text as written (quotes taken off) and, where it reads as
// one, its number.
struct DataItem {
    std::string text;
    std::optional<double> number;
};

struct Program {
    std::vector<Statement> statements;
    std::map<int, std::size_t> lines;   // line number to its first statement
    std::vector<DataItem> data;         // every DATA value, in the order of the lines
    std::map<int, std::size_t> dataAt;  // a line with DATA to the index of its first value
    // Every variable's name, with its "$" for a string, to its slot: the interpreter keeps the
    // values by slot, found once when the program is read.
    std::map<std::string, std::size_t> variables;
};

}  // namespace basic
