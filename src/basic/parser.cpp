/*
 * Turns the source text of a BASIC program into a Program whose statements are addressed by index.
 * parseProgram first sorts the source lines by number, then gives each to tokenize and a
 * LineParser, which appends statements, data values and variable slots to the one shared Program.
 * Within a line the parser works by recursive descent and checks strings against numbers as it
 * builds the expression trees. resolve must come last, because checking jumps and pairing loops
 * needs the complete statement list. The first fault throws BasicError, so the caller gets a whole
 * program or none.
 */
#include "basic/parser.h"

#include "basic/basicerror.h"
#include "basic/functions.h"
#include "basic/lexer.h"
#include "core/codepage.h"
#include "runtime/numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

namespace basic {
namespace {

// Words that cannot name a variable. Keep this in step with parseStatement: it tests for a
// variable name first, so a statement word missing here would be taken for a variable and its
// branch never reached.
const std::set<std::string> keywords = {
    "PRINT", "INPUT",  "LET",   "IF",      "THEN", "ELSE", "GOTO",  "GOSUB",
    "ON",    "RETURN", "FOR",   "TO",      "STEP", "NEXT", "WHILE", "WEND",
    "DIM",   "READ",   "DATA",  "RESTORE", "END",  "CLS",  "PAUSE", "RANDOMIZE",
    "BEEP",  "CLICK",  "SOUND", "AND",     "OR",   "NOT",  "MOD"};

// The values of a DATA statement: separated by commas outside quotes; a quoted value is the text
// inside its quotes, any other the text trimmed, and a number where it reads as one.
std::vector<DataItem> dataItems(const std::string& raw) {
    // For the raw text 1,,"A, B" the result is three items: 1 with the number 1, an empty text
    // with the number 0, and the text A, B without a number.
    std::vector<DataItem> items;
    std::string inside;
    std::string outside;
    bool quoted = false;
    bool wasQuoted = false;
    const auto finish = [&] {
        const std::size_t first = outside.find_first_not_of(" \t");
        // An all-blank value has no first character to cut from, hence the separate case. For two
        // spaces, 12 and a space, first is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
        const std::string trimmed =
            first == std::string::npos
                ? std::string()
                : outside.substr(first, outside.find_last_not_of(" \t") - first + 1);
        // A quoted value keeps its inner blanks and has no number, even when it looks like one:
        // "5" in quotes is only text.
        DataItem item{wasQuoted ? inside : trimmed, std::nullopt};
        if (!wasQuoted) {
            // Program text writes its numbers with a full stop; an empty value reads as 0.
            item.number = trimmed.empty() ? std::optional(0.0) : runtime::parseNumber(trimmed, '.');
        }
        items.push_back(std::move(item));
        inside.clear();
        outside.clear();
        wasQuoted = false;
    };
    for (const char c : raw) {
        if (c == '"') {
            // The quote itself goes into neither buffer. wasQuoted stays set after the closing
            // quote, until finish, so that an empty pair of quotes still counts as a quoted value.
            quoted = !quoted;
            wasQuoted = true;
        } else if (c == ',' && !quoted) {
            finish();
        } else {
            (quoted ? inside : outside) += c;
        }
    }
    // The last value has no comma after it. This also means that empty raw text gives one empty
    // item, and a trailing comma one more.
    finish();
    return items;
}

// Function names are excluded as well as keywords, so a name followed by a bracket is either a
// call or an array element, never both.
bool isVariableName(const Token& token) {
    return token.kind == Token::Kind::word && !keywords.contains(token.text) &&
           functionNamed(token.text) == nullptr;
}

// Parses the tokens of one program line and appends what it finds to the shared Program.
// Expression methods call each other from the loosest binding to the tightest: OR, AND, NOT,
// comparison, + and -, then * / MOD, sign, and ^. Each returns a finished tree and leaves m_at on
// the first token it could not use, which its caller then accepts or refuses.
class LineParser {
public:
    LineParser(std::vector<Token> tokens, int line, Program& program)
        : m_tokens(std::move(tokens)), m_line(line), m_program(program) {}

    // A colon may end the line, but two in a row fail, as a statement must begin with a word. An
    // ELSE without its IF also stops here, since the statement before it ends without a colon.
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
    // Moves on only when the token matches, so callers can try alternatives in turn. String tokens
    // never match: "TO" in quotes is not the word TO.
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
    // Reports the rest of the line from the current token, so call it before moving past the
    // offending one. In PRINT 1 2 "A" the fault names 2 "A", with the quotes put back that the
    // token lacks.
    [[noreturn]] void fail() const {
        std::string found;
        for (std::size_t i = m_at; i < m_tokens.size() && m_tokens[i].kind != Token::Kind::end;
             ++i) {
            const Token& token = m_tokens[i];
            found += (found.empty() ? "" : " ") +
                     (token.kind == Token::Kind::text ? "\"" + token.text + "\"" : token.text);
        }
        // With nothing left to quote, an ellipsis stands in, converted to the code page of the
        // program's own text.
        throw BasicError(Fault::syntax, m_line, found.empty() ? core::utf8ToCp1250("…") : found);
    }

    // The reference returned holds only until the next add, because the vector may move its
    // statements when it grows. Code that adds more in between keeps an index instead, as parseIf
    // does.
    Statement& add(Statement::Kind kind) {
        Statement statement;
        statement.kind = kind;
        statement.line = m_line;
        m_program.statements.push_back(std::move(statement));
        return m_program.statements.back();
    }

    // A statement of one number, which follows its word.
    void addTaking(Statement::Kind kind) {
        ExpressionPtr value = number();
        add(kind).values.push_back(std::move(value));
    }

    std::string variableName() {
        if (!isVariableName(peek())) {
            fail();
        }
        return m_tokens[m_at++].text;
    }

    // Slots count up from 0 in order of first appearance. The size is taken before the insertion,
    // and emplace leaves a known name alone: A, B, A gives 0, 1, 0.
    std::size_t slotOf(const std::string& name) {
        return m_program.variables.emplace(name, m_program.variables.size()).first->second;
    }

    // A jump's target: a whole number from 1 up, as the lines are numbered.
    int lineNumber() {
        if (!at(Token::Kind::number)) {
            fail();
        }
        const Token& token = m_tokens[m_at++];
        // The range is checked before the cast, since converting a double that does not fit an int
        // is undefined. Written as a negation, the test also refuses a value that is not a number.
        // 10.5 passes the range but fails on trunc.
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
            // If this throws, the destructor does not run and the count stays raised; that does
            // not matter, as the fault ends the parse.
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
        // Nesting does not catch this case: the loops in sum or product build 1 + 1 + 1 without
        // going deeper themselves, while the tree gains a level with each operator.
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
            // There is always a next token here: the current one is a word, and the list closes
            // with an end token.
            const Token& after = m_tokens[m_at + 1];
            if (after.kind == Token::Kind::symbol && (after.text == "=" || after.text == "(")) {
                parseAssignment();
                return;
            }
            // A misspelt statement ends up here, because an unknown word looks like a variable.
            // PRNT 5 is reported as the unknown statement PRNT, not as a syntax fault.
            throw BasicError(Fault::unknownStatement, m_line, word);
        }
        // Only now is the word passed. An assignment without LET returned above with its first
        // word unread, since that word is the target.
        ++m_at;
        if (word == "LET") {
            parseAssignment();
        } else if (word == "PRINT") {
            parsePrint();
        } else if (word == "INPUT" || word == "READ") {
            // The statement is added first and its targets are appended as they are parsed. back()
            // still means this statement, because parsing a target adds none.
            add(word == "INPUT" ? Statement::Kind::input : Statement::Kind::read).prompt =
                word == "INPUT" && accept("?");
            do {
                ExpressionPtr where = target();
                m_program.statements.back().targets.push_back(std::move(where));
            } while (accept(","));
        } else if (word == "DIM") {
            add(Statement::Kind::dim);
            do {
                ExpressionPtr array = target();
                if (array->kind != Expression::Kind::element) {
                    fail();
                }
                m_program.statements.back().targets.push_back(std::move(array));
            } while (accept(","));
        } else if (word == "DATA") {
            if (!at(Token::Kind::raw)) {
                fail();
            }
            // DATA makes no statement: its values join the program's common list during the parse,
            // even inside a THEN part. emplace keeps the first entry, so for a line with two DATA
            // statements the position is that of the first one's first value.
            m_program.dataAt.emplace(m_line, m_program.data.size());
            for (DataItem& item : dataItems(m_tokens[m_at++].text)) {
                // Any item can be read as text, so it must keep to the length limit of strings;
                // exactly maxStringLength bytes still pass.
                if (item.text.size() > maxStringLength) {
                    throw BasicError(Fault::stringTooLong, m_line);
                }
                m_program.data.push_back(std::move(item));
            }
        } else if (word == "RESTORE") {
            // 0 means that no line was given. lineNumber never returns it, so the two cases cannot
            // be confused.
            const int target = at(Token::Kind::number) ? lineNumber() : 0;
            add(Statement::Kind::restore).target = target;
        } else if (word == "IF") {
            parseIf();
        } else if (word == "GOTO" || word == "GOSUB") {
            const int target = lineNumber();
            add(word == "GOTO" ? Statement::Kind::jump : Statement::Kind::gosub).target = target;
        } else if (word == "ON") {
            ExpressionPtr choice = number();
            // GOSUB is tried first and GOTO demanded otherwise, so any other word after the choice
            // is a syntax fault.
            const bool subroutine = accept("GOSUB");
            if (!subroutine) {
                expect("GOTO");
            }
            Statement& on = add(Statement::Kind::onJump);
            on.subroutine = subroutine;
            on.values.push_back(std::move(choice));
            do {
                const int target = lineNumber();
                m_program.statements.back().choices.push_back(target);
            } while (accept(","));
        } else if (word == "WHILE") {
            addTaking(Statement::Kind::whileLoop);
        } else if (word == "WEND") {
            add(Statement::Kind::wend);
        } else if (word == "CLS") {
            add(Statement::Kind::clearScreen);
        } else if (word == "PAUSE") {
            addTaking(Statement::Kind::pause);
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
            // Without STEP the third value is a null pointer, not an expression for 1, so whoever
            // reads the values must test it.
            ExpressionPtr step = accept("STEP") ? number() : nullptr;
            Statement& loop = add(Statement::Kind::forLoop);
            loop.variables.push_back(slotOf(name));
            loop.values.push_back(std::move(from));
            loop.values.push_back(std::move(to));
            loop.values.push_back(std::move(step));
        } else if (word == "NEXT") {
            Statement& next = add(Statement::Kind::next);
            // The variable after NEXT is optional; without one, variables stays empty.
            if (isVariableName(peek())) {
                next.variables.push_back(slotOf(m_tokens[m_at++].text));
            }
        } else if (word == "END") {
            add(Statement::Kind::end);
        } else if (word == "RANDOMIZE") {
            add(Statement::Kind::randomize);
        } else if (word == "BEEP") {
            add(Statement::Kind::beep);
        } else if (word == "CLICK") {
            addTaking(Statement::Kind::click);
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
            // Reached by words that are reserved but begin no statement, such as THEN or TO, and
            // by function names.
            throw BasicError(Fault::unknownStatement, m_line, word);
        }
    }

    // A variable, or an element of an array with one or two indexes.
    ExpressionPtr target() {
        const std::string name = variableName();
        const bool isString = name.back() == '$';
        if (!accept("(")) {
            ExpressionPtr variable = node(Expression::Kind::variable, name, isString);
            variable->slot = slotOf(name);
            return variable;
        }
        ExpressionPtr element = node(Expression::Kind::element, name, isString);
        do {
            element->operands.push_back(number());
        } while (accept(","));
        if (element->operands.size() > maxDimensions) {
            fail();
        }
        expect(")");
        return deepened(std::move(element));
    }

    void parseAssignment() {
        ExpressionPtr where = target();
        expect("=");
        // The target's type decides what the right side must be, so a mismatch is found while
        // parsing and not when the line runs.
        ExpressionPtr value = where->isString ? text() : number();
        Statement& let = add(Statement::Kind::let);
        let.targets.push_back(std::move(where));
        let.values.push_back(std::move(value));
    }

    // Where a statement ends: at a colon, an ELSE or the end of the line.
    bool atStatementEnd() const { return at(Token::Kind::end) || atSymbol(":") || atWord("ELSE"); }

    void parsePrint() {
        std::vector<PrintItem> items;
        while (!atStatementEnd()) {
            // The separator belongs to the item before it, with a new line as the default. PRINT
            // A; B gives A with stay and B with newLine; PRINT A; leaves the cursor on the line; a
            // bare PRINT has no items.
            PrintItem item{expression(), runtime::PrintEnd::newLine};
            if (accept(";")) {
                item.separator = runtime::PrintEnd::stay;
            } else if (accept(",")) {
                item.separator = runtime::PrintEnd::nextZone;
            } else if (!atStatementEnd()) {
                fail();
            }
            items.push_back(std::move(item));
        }
        add(Statement::Kind::print).items = std::move(items);
    }

    // Everything after THEN belongs to it up to its ELSE, a line number's jump included; the
    // ELSE part, to the end of the line, runs when the condition is false. Without an ELSE a
    // false condition skips the rest of the line. An ELSE belongs to the nearest IF before it.
    void parseIf() {
        // IF statements nest through parseStatement, without passing through expression, so they
        // need their own count.
        const Nesting nested(*this);
        ExpressionPtr condition = number();
        expect("THEN");
        // An index, because the statements of the THEN part are added before this one is
        // completed. IF A THEN PRINT 1 ELSE PRINT 2, starting at 0, gives the IF at 0, PRINT at 1,
        // skip at 2 and PRINT at 3; the IF's elsewhere is 3 and the skip's is 4.
        const std::size_t index = m_program.statements.size();
        add(Statement::Kind::ifThen).values.push_back(std::move(condition));
        // A line number directly after THEN is kept in the IF itself; no jump statement is added
        // for it, unlike after ELSE.
        if (at(Token::Kind::number)) {
            m_program.statements[index].target = lineNumber();
        } else {
            parseStatement();
        }
        parseClauseRest();
        if (!accept("ELSE")) {
            // The THEN part has taken the whole rest of the line, so the next index is where the
            // following line begins.
            m_program.statements[index].elsewhere = m_program.statements.size();
            return;
        }
        // Stands between the two parts, so that a THEN part that has run to its end passes over
        // the ELSE part.
        const std::size_t skip = m_program.statements.size();
        add(Statement::Kind::skip);
        m_program.statements[index].elsewhere = m_program.statements.size();
        if (at(Token::Kind::number)) {
            const int target = lineNumber();
            add(Statement::Kind::jump).target = target;
        } else {
            parseStatement();
        }
        parseClauseRest();
        m_program.statements[skip].elsewhere = m_program.statements.size();
    }

    // The statements after the first of a THEN or ELSE part, up to an ELSE or the line's end.
    void parseClauseRest() {
        while (accept(":")) {
            // The colon before an ELSE is used up, but the ELSE is left for parseIf, so THEN PRINT
            // 1 : ELSE PRINT 2 is accepted too.
            if (atWord("ELSE")) {
                return;
            }
            parseStatement();
        }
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

    // Makes a node without operands. Callers that add some must pass the result through deepened,
    // or its depth would be wrong for the nodes above it.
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
        // Brackets, indexes and function arguments all come back through here, so this one count
        // covers their nesting.
        const Nesting nested(*this);
        ExpressionPtr left = conjunction();
        // Looping rather than recursing groups from the left: A OR B OR C is (A OR B) OR C.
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

    // NOT takes in a whole comparison, so NOT A = B means NOT (A = B).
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
        // One comparison at most: in A = B = C the second sign is left unread and the caller
        // refuses it. Tokens are compared whole, so the order of this list does not matter. Two
        // strings may be compared, but the result is a number.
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
                // Read before the call, since left is moved from within the argument list and may
                // already be null when another argument is evaluated.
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
            // MOD is a word and the others are symbols, so the tests differ, but all three have
            // the same rank: 7 MOD 4 * 2 is (7 MOD 4) * 2, and 8 / 4 / 2 is (8 / 4) / 2.
            const std::string op = atSymbol("*")   ? "*"
                                   : atSymbol("/") ? "/"
                                   : atWord("MOD") ? "MOD"
                                                   : "";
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
        // A plus sign is passed over and makes no node.
        accept("+");
        return power();
    }

    // "^" binds tighter than a sign before it (-2 ^ 2 is -4) and takes one after it (2 ^ -1);
    // 2 ^ 3 ^ 2 is 2 ^ 9.
    ExpressionPtr power() {
        ExpressionPtr base = primary();
        if (!accept("^")) {
            return base;
        }
        const Nesting nested(*this);
        // Going back to unary rather than primary is what allows a sign here and groups repeated
        // powers from the right.
        ExpressionPtr exponent = unary();
        requireNumbers(*base, *exponent);
        return combine("^", std::move(base), std::move(exponent), false);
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
            // Brackets leave no node of their own; the shape of the tree already holds the
            // grouping.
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
            return target();
        }
        fail();
    }

    ExpressionPtr call(const Function& shape) {
        ExpressionPtr made = node(Expression::Kind::function, shape.name, shape.returnsString());
        // Only the address is kept, so the shape has to outlive the program's expressions.
        made->function = &shape;
        // A function without required arguments is written without brackets; a bracket after it
        // would be left for the caller.
        if (shape.stringArguments.empty()) {
            return made;
        }
        expect("(");
        for (std::size_t i = 0; i < shape.stringArguments.size(); ++i) {
            if (i > 0) {
                expect(",");
            }
            // Each entry of stringArguments is one required argument, true for a string and false
            // for a number.
            made->operands.push_back(shape.stringArguments[i] ? text() : number());
        }
        // Optional arguments are numbers and may be left off from the end. One comma too many is
        // not read here and fails at the closing bracket.
        for (int i = 0; i < shape.optionalNumbers && accept(","); ++i) {
            made->operands.push_back(number());
        }
        expect(")");
        return deepened(std::move(made));
    }

    std::vector<Token> m_tokens;
    // Never goes past the end token: each step forward follows a check that the current token is
    // of another kind. That is why peek needs no bounds check.
    std::size_t m_at = 0;
    int m_nesting = 0;
    int m_line;
    Program& m_program;
};

// Every jump lands on a line that exists, each FOR knows the NEXT that closes it in the
// program's order, where a loop that runs no time goes on, and each WHILE and its WEND know each
// other.
void resolve(Program& program) {
    std::vector<std::size_t> openLoops;
    std::vector<std::size_t> openWhiles;
    for (std::size_t index = 0; index < program.statements.size(); ++index) {
        Statement& statement = program.statements[index];
        // 0 stands for no target and is let through. The check waits until now because a jump may
        // lead to a line further down.
        const auto requireLine = [&program, &statement](int target) {
            if (target != 0 && !program.lines.contains(target)) {
                throw BasicError(Fault::missingLine, statement.line, std::to_string(target));
            }
        };
        requireLine(statement.target);
        std::for_each(statement.choices.begin(), statement.choices.end(), requireLine);
        if (statement.kind == Statement::Kind::whileLoop) {
            openWhiles.push_back(index);
        } else if (statement.kind == Statement::Kind::wend) {
            if (openWhiles.empty()) {
                throw BasicError(Fault::wendWithoutWhile, statement.line);
            }
            // The pair point at each other, innermost first. With WHILE at 3 and WEND at 7, the
            // WEND gets 3, to test the condition again, and the WHILE gets 8, the statement after
            // the loop.
            statement.elsewhere = openWhiles.back();
            program.statements[openWhiles.back()].elsewhere = index + 1;
            openWhiles.pop_back();
        }
        if (statement.kind == Statement::Kind::forLoop) {
            // One more than any real position: with 5 statements, a NEXT at the very end gives 5,
            // while a FOR without NEXT keeps 6.
            statement.elsewhere = program.statements.size() + 1;  // no NEXT: an error if needed
            // NEXT closes the latest FOR still open by position alone. The variable it names is
            // not compared here, and a NEXT with no open FOR passes without a fault.
            openLoops.push_back(index);
        } else if (statement.kind == Statement::Kind::next && !openLoops.empty()) {
            program.statements[openLoops.back()].elsewhere = index + 1;
            openLoops.pop_back();
        }
    }
    if (!openWhiles.empty()) {
        // Of several open WHILEs, the last one in the program is named.
        throw BasicError(Fault::whileWithoutWend, program.statements[openWhiles.back()].line);
    }
}

}  // namespace

Program parseProgram(const std::string& source) {
    // The map puts the lines in order of their numbers, whatever their order in the source, so
    // statements are stored in the order they run.
    std::map<int, std::string> numbered;
    std::istringstream lines(source);
    int textLine = 0;
    for (std::string line; std::getline(lines, line);) {
        ++textLine;
        // from_chars does not skip blanks, so the number's start is found first. Counting \r as
        // blank lets empty lines with Windows line ends be passed over.
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) {
            continue;
        }
        int number = 0;
        const auto [end, error] =
            std::from_chars(line.data() + start, line.data() + line.size(), number);
        // Catches a missing number, one too large for an int, 0 and negatives. No valid line
        // number exists to report, so the fault gives the position in the source text, in which
        // blank lines count too.
        if (error != std::errc() || number <= 0) {
            throw BasicError(Fault::syntax, textLine, line.substr(start));
        }
        if (!numbered.emplace(number, line.substr(std::size_t(end - line.data()))).second) {
            throw BasicError(Fault::duplicateLine, number, std::to_string(number));
        }
    }
    Program program;
    for (const auto& [number, text] : numbered) {
        // Noted before parsing, so it is the index of the line's first statement. A line that adds
        // none, such as a comment or DATA, can still be jumped to: it shares the index of the next
        // statement, or the list's size at the end.
        program.lines[number] = program.statements.size();
        LineParser(tokenize(text, number), number, program).parseLine();
    }
    resolve(program);
    return program;
}

}  // namespace basic
