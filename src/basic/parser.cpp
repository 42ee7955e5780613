#include "basic/parser.h"

#include "basic/basicerror.h"
#include "basic/functions.h"
#include "basic/lexer.h"
#include "core/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

namespace basic {
namespace {

const std::set<std::string> keywords = {
    "PRINT", "INPUT", "LET", "IF",        "THEN", "GOTO",  "GOSUB", "RETURN", "FOR", "TO",
    "STEP",  "NEXT",  "END", "RANDOMIZE", "BEEP", "CLICK", "SOUND", "AND",    "OR",  "NOT"};

bool isVariableName(const Token& token) {
    return token.kind == Token::Kind::word && !keywords.contains(token.text) &&
           functionNamed(token.text) == nullptr;
}

class LineParser {
public:
    LineParser(std::vector<Token> tokens, int line, Program& program)
        : m_tokens(std::move(tokens)), m_line(line), m_program(program) {}

    void parseLine() {
        while (!at(Token::Kind::end)) {
            parseStatement();
            if (!accept(":") && !at(Token::Kind::end)) {
                fail();
            }
        }
    }

private:
    const Token& peek() const { return m_tokens[m_at]; }
    bool at(Token::Kind kind) const { return peek().kind == kind; }
    bool atSymbol(const char* symbol) const {
        return at(Token::Kind::symbol) && peek().text == symbol;
    }
    bool atWord(const char* word) const { return at(Token::Kind::word) && peek().text == word; }
    bool accept(const char* symbol) {
        if (atSymbol(symbol) || atWord(symbol)) {
            ++m_at;
            return true;
        }
        return false;
    }
    void expect(const char* symbolOrWord) {
        if (!accept(symbolOrWord)) {
            fail();
        }
    }
    [[noreturn]] void fail() const {
        std::string found;
        for (std::size_t i = m_at; i < m_tokens.size() && m_tokens[i].kind != Token::Kind::end;
             ++i) {
            const Token& token = m_tokens[i];
            found += (found.empty() ? "" : " ") +
                     (token.kind == Token::Kind::text ? "\"" + token.text + "\"" : token.text);
        }
        throw BasicError(Fault::syntax, m_line, found.empty() ? core::utf8ToCp1250("…") : found);
    }

    Statement& add(Statement::Kind kind) {
        Statement statement;
        statement.kind = kind;
        statement.line = m_line;
        m_program.statements.push_back(std::move(statement));
        return m_program.statements.back();
    }

    std::string variableName() {
        if (!isVariableName(peek())) {
            fail();
        }
        return m_tokens[m_at++].text;
    }

    // A jump's target: a whole number from 1 up, as the lines are numbered.
    int lineNumber() {
        if (!at(Token::Kind::number)) {
            fail();
        }
        const Token& token = m_tokens[m_at++];
        if (!(token.number >= 1 && token.number <= std::numeric_limits<int>::max()) ||
            token.number != std::trunc(token.number)) {
            throw BasicError(Fault::badLineNumber, m_line, token.text);
        }
        return static_cast<int>(token.number);
    }

    // One level deeper in the parser's own recursion, for as long as it lives.
    class Nesting {
    public:
        explicit Nesting(LineParser& parser) : m_parser(parser) {
            if (++m_parser.m_nesting > maxNesting) {
                throw BasicError(Fault::tooComplex, m_parser.m_line);
            }
        }
        ~Nesting() { --m_parser.m_nesting; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        LineParser& m_parser;
    };

    // The node's depth from its operands'; a tree deeper than the limit is refused, so that a
    // long chain of operators cannot exhaust the stack of the evaluation either.
    ExpressionPtr deepened(ExpressionPtr made) const {
        for (const ExpressionPtr& operand : made->operands) {
            made->depth = std::max(made->depth, operand->depth + 1);
        }
        if (made->depth > maxNesting) {
            throw BasicError(Fault::tooComplex, m_line);
        }
        return made;
    }

    void parseStatement() {
        const Token& first = peek();
        if (first.kind != Token::Kind::word) {
            fail();
        }
        const std::string word = first.text;
        if (isVariableName(first)) {
            if (m_tokens[m_at + 1].kind == Token::Kind::symbol && m_tokens[m_at + 1].text == "=") {
                parseAssignment();
                return;
            }
            throw BasicError(Fault::unknownStatement, m_line, word);
        }
        ++m_at;
        if (word == "LET") {
            parseAssignment();
        } else if (word == "PRINT") {
            parsePrint();
        } else if (word == "INPUT") {
            Statement& input = add(Statement::Kind::input);
            input.prompt = accept("?");
            do {
                const std::string name = variableName();
                if (name.back() == '$') {
                    throw BasicError(Fault::stringForNumber, m_line, name);
                }
                m_program.statements.back().names.push_back(name);
            } while (accept(","));
        } else if (word == "IF") {
            parseIf();
        } else if (word == "GOTO" || word == "GOSUB") {
            const int target = lineNumber();
            add(word == "GOTO" ? Statement::Kind::jump : Statement::Kind::gosub).target = target;
        } else if (word == "RETURN") {
            add(Statement::Kind::returnFromGosub);
        } else if (word == "FOR") {
            const std::string name = variableName();
            if (name.back() == '$') {
                throw BasicError(Fault::stringForNumber, m_line, name);
            }
            expect("=");
            ExpressionPtr from = number();
            expect("TO");
            ExpressionPtr to = number();
            ExpressionPtr step = accept("STEP") ? number() : nullptr;
            Statement& loop = add(Statement::Kind::forLoop);
            loop.names.push_back(name);
            loop.values.push_back(std::move(from));
            loop.values.push_back(std::move(to));
            loop.values.push_back(std::move(step));
        } else if (word == "NEXT") {
            Statement& next = add(Statement::Kind::next);
            if (isVariableName(peek())) {
                next.names.push_back(m_tokens[m_at++].text);
            }
        } else if (word == "END") {
            add(Statement::Kind::end);
        } else if (word == "RANDOMIZE") {
            add(Statement::Kind::randomize);
        } else if (word == "BEEP") {
            add(Statement::Kind::beep);
        } else if (word == "CLICK") {
            ExpressionPtr which = number();
            add(Statement::Kind::click).values.push_back(std::move(which));
        } else if (word == "SOUND") {
            std::vector<ExpressionPtr> values;
            values.push_back(number());
            expect(",");
            values.push_back(number());
            while (accept(",")) {
                values.push_back(number());
            }
            add(Statement::Kind::sound).values = std::move(values);
        } else {
            throw BasicError(Fault::unknownStatement, m_line, word);
        }
    }

    void parseAssignment() {
        const std::string name = variableName();
        expect("=");
        ExpressionPtr value = name.back() == '$' ? text() : number();
        Statement& let = add(Statement::Kind::let);
        let.names.push_back(name);
        let.values.push_back(std::move(value));
    }

    void parsePrint() {
        std::vector<PrintItem> items;
        while (!at(Token::Kind::end) && !atSymbol(":")) {
            PrintItem item{expression(), 0};
            if (accept(";")) {
                item.separator = 1;
            } else if (accept(",")) {
                item.separator = 2;
            } else if (!at(Token::Kind::end) && !atSymbol(":")) {
                fail();
            }
            items.push_back(std::move(item));
        }
        add(Statement::Kind::print).items = std::move(items);
    }

    // Everything after THEN belongs to it, a line number's jump included: a false condition
    // skips the rest of the line.
    void parseIf() {
        const Nesting nested(*this);
        ExpressionPtr condition = number();
        expect("THEN");
        const std::size_t index = m_program.statements.size();
        add(Statement::Kind::ifThen).values.push_back(std::move(condition));
        if (at(Token::Kind::number)) {
            m_program.statements[index].target = lineNumber();
        } else {
            parseStatement();
        }
        while (accept(":")) {
            parseStatement();
        }
        m_program.statements[index].elsewhere = m_program.statements.size();
    }

    ExpressionPtr number() {
        ExpressionPtr value = expression();
        if (value->isString) {
            throw BasicError(Fault::stringForNumber, m_line);
        }
        return value;
    }

    ExpressionPtr text() {
        ExpressionPtr value = expression();
        if (!value->isString) {
            throw BasicError(Fault::numberForString, m_line);
        }
        return value;
    }

    static ExpressionPtr node(Expression::Kind kind, std::string name, bool isString) {
        auto made = std::make_unique<Expression>();
        made->kind = kind;
        made->name = std::move(name);
        made->isString = isString;
        return made;
    }

    ExpressionPtr combine(std::string op, ExpressionPtr left, ExpressionPtr right, bool isString) {
        ExpressionPtr made = node(Expression::Kind::binary, std::move(op), isString);
        made->operands.push_back(std::move(left));
        made->operands.push_back(std::move(right));
        return deepened(std::move(made));
    }

    void requireNumbers(const Expression& left, const Expression& right) const {
        if (left.isString || right.isString) {
            throw BasicError(Fault::stringForNumber, m_line);
        }
    }

    ExpressionPtr expression() {
        const Nesting nested(*this);
        ExpressionPtr left = conjunction();
        while (accept("OR")) {
            ExpressionPtr right = conjunction();
            requireNumbers(*left, *right);
            left = combine("OR", std::move(left), std::move(right), false);
        }
        return left;
    }

    ExpressionPtr conjunction() {
        ExpressionPtr left = negation();
        while (accept("AND")) {
            ExpressionPtr right = negation();
            requireNumbers(*left, *right);
            left = combine("AND", std::move(left), std::move(right), false);
        }
        return left;
    }

    ExpressionPtr negation() {
        if (accept("NOT")) {
            const Nesting nested(*this);
            ExpressionPtr operand = negation();
            if (operand->isString) {
                throw BasicError(Fault::stringForNumber, m_line);
            }
            ExpressionPtr made = node(Expression::Kind::unary, "NOT", false);
            made->operands.push_back(std::move(operand));
            return deepened(std::move(made));
        }
        return comparison();
    }

    ExpressionPtr comparison() {
        ExpressionPtr left = sum();
        for (const char* op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (accept(op)) {
                ExpressionPtr right = sum();
                if (left->isString != right->isString) {
                    throw BasicError(
                        left->isString ? Fault::stringForNumber : Fault::numberForString, m_line);
                }
                return combine(op, std::move(left), std::move(right), false);
            }
        }
        return left;
    }

    ExpressionPtr sum() {
        ExpressionPtr left = product();
        for (;;) {
            if (accept("+")) {
                ExpressionPtr right = product();
                if (left->isString != right->isString) {
                    throw BasicError(
                        left->isString ? Fault::numberForString : Fault::stringForNumber, m_line);
                }
                const bool joined = left->isString;
                left = combine("+", std::move(left), std::move(right), joined);
            } else if (accept("-")) {
                ExpressionPtr right = product();
                requireNumbers(*left, *right);
                left = combine("-", std::move(left), std::move(right), false);
            } else {
                return left;
            }
        }
    }

    ExpressionPtr product() {
        ExpressionPtr left = unary();
        for (;;) {
            const std::string op = atSymbol("*") ? "*" : atSymbol("/") ? "/" : "";
            if (op.empty()) {
                return left;
            }
            ++m_at;
            ExpressionPtr right = unary();
            requireNumbers(*left, *right);
            left = combine(op, std::move(left), std::move(right), false);
        }
    }

    ExpressionPtr unary() {
        if (accept("-")) {
            const Nesting nested(*this);
            ExpressionPtr operand = unary();
            if (operand->isString) {
                throw BasicError(Fault::stringForNumber, m_line);
            }
            ExpressionPtr made = node(Expression::Kind::unary, "-", false);
            made->operands.push_back(std::move(operand));
            return deepened(std::move(made));
        }
        accept("+");
        return primary();
    }

    ExpressionPtr primary() {
        const Token token = peek();
        if (token.kind == Token::Kind::number) {
            ++m_at;
            ExpressionPtr made = node(Expression::Kind::number, token.text, false);
            made->number = token.number;
            return made;
        }
        if (token.kind == Token::Kind::text) {
            ++m_at;
            return node(Expression::Kind::text, token.text, true);
        }
        if (accept("(")) {
            ExpressionPtr inner = expression();
            expect(")");
            return inner;
        }
        if (const Function* shape = functionNamed(token.text);
            token.kind == Token::Kind::word && shape != nullptr) {
            ++m_at;
            return call(*shape);
        }
        if (isVariableName(token)) {
            ++m_at;
            return node(Expression::Kind::variable, token.text, token.text.back() == '$');
        }
        fail();
    }

    ExpressionPtr call(const Function& shape) {
        ExpressionPtr made = node(Expression::Kind::function, shape.name, shape.returnsString());
        made->function = &shape;
        if (shape.stringArguments.empty()) {
            return made;
        }
        expect("(");
        for (std::size_t i = 0; i < shape.stringArguments.size(); ++i) {
            if (i > 0) {
                expect(",");
            }
            made->operands.push_back(shape.stringArguments[i] ? text() : number());
        }
        for (int i = 0; i < shape.optionalNumbers && accept(","); ++i) {
            made->operands.push_back(number());
        }
        expect(")");
        return deepened(std::move(made));
    }

    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    int m_nesting = 0;
    int m_line;
    Program& m_program;
};

// Every jump lands on a line that exists, and each FOR knows the NEXT that closes it in the
// program's order, where a loop that runs no time goes on.
void resolve(Program& program) {
    std::vector<std::size_t> openLoops;
    for (std::size_t index = 0; index < program.statements.size(); ++index) {
        Statement& statement = program.statements[index];
        if (statement.target != 0 && !program.lines.contains(statement.target)) {
            throw BasicError(Fault::missingLine, statement.line, std::to_string(statement.target));
        }
        if (statement.kind == Statement::Kind::forLoop) {
            statement.elsewhere = program.statements.size() + 1;  // no NEXT: an error if needed
            openLoops.push_back(index);
        } else if (statement.kind == Statement::Kind::next && !openLoops.empty()) {
            program.statements[openLoops.back()].elsewhere = index + 1;
            openLoops.pop_back();
        }
    }
}

}  // namespace

Program parseProgram(const std::string& source) {
    std::map<int, std::string> numbered;
    std::istringstream lines(source);
    int textLine = 0;
    for (std::string line; std::getline(lines, line);) {
        ++textLine;
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) {
            continue;
        }
        int number = 0;
        const auto [end, error] =
            std::from_chars(line.data() + start, line.data() + line.size(), number);
        if (error != std::errc() || number <= 0) {
            throw BasicError(Fault::syntax, textLine, line.substr(start));
        }
        if (!numbered.emplace(number, line.substr(std::size_t(end - line.data()))).second) {
            throw BasicError(Fault::duplicateLine, number, std::to_string(number));
        }
    }
    Program program;
    for (const auto& [number, text] : numbered) {
        program.lines[number] = program.statements.size();
        LineParser(tokenize(text, number), number, program).parseLine();
    }
    resolve(program);
    return program;
}

}  // namespace basic
