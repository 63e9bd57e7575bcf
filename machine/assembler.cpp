// The assembler: each line is cut into tokens, read as a line of the listing, and its operands
// checked against what the instruction takes; labels are resolved once every line is read.
#include "machine/assembler.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "machine/instructionset.h"

namespace tavelin::assembler
{

using listings::Instruction;
using listings::Line;
using listings::LineKind;
using listings::Op;
using listings::Operand;
using listings::Reg;
using Kind = Operand::Kind;

// Owns the characters that the rest views: label names in the table are string_views into
// `lowered`, line texts are views into `lines`. Both vectors must be complete before the first
// line is read and stay unchanged afterwards, because a growing vector moves its strings, and a
// short string carries its characters inside itself.
struct Assembled::Storage {
    std::vector<std::string> lines;   // the text's lines as written
    std::vector<std::string> lowered; // the same in lower case: label names view these
    // One entry per text line, at the same index as in `lines` and `lowered`; blank lines have an
    // entry too.
    std::vector<Line> table;
};

// Needs an Assembled that Builder::build() filled; a default-made one holds no storage to
// dereference.
listings::Listing Assembled::listing() const
{
    return storage_->table;
}

std::shared_ptr<const void> Assembled::keepAlive() const
{
    // The void pointer shares ownership of the whole Storage and still destroys it correctly as
    // last owner, since shared_ptr remembers the deleter of the real type.
    return storage_;
}

namespace
{

// A minus sign for explanations, as the program writes negative numbers in its texts.
std::string signedText(std::int64_t value)
{
    return value < 0 ? "\u2212" + std::to_string(-value) : std::to_string(value);
}

std::string quoted(std::string_view text)
{
    return "\u201E" + std::string(text) + "\u201C";
}

// `text` and `lower` cover the same bytes of the line, one as written, one for comparing. A
// label's text includes its "@" and a hexadecimal number's its "$"; `number` has a meaning only
// for Kind::Number.
struct Token {
    enum class Kind : std::uint8_t { Word, Label, Number, Punct };
    Kind kind = Kind::Punct;
    std::string_view text;  // as written
    std::string_view lower; // the same in lower case
    std::size_t offset = 0; // in the line, in bytes
    std::int64_t number = 0;

    // The kind is tested first: only Punct tokens have their first byte compared, and tokens()
    // makes those exactly one byte long.
    bool is(char c) const { return kind == Kind::Punct && text[0] == c; }
    bool isWord(std::string_view word) const { return kind == Kind::Word && lower == word; }
};

// Thrown inside one line: the first thing wrong in it.
struct LineError {
    // A byte offset, not a column; Builder::report() converts it, as only there the line's text is
    // at hand.
    std::size_t offset;
    std::string message;
};

// ASCII only, whatever locale the program runs in: "ä" is no letter of the listings.
char lowerCase(char c)
{
    // One byte in, one byte out: the lowered line has the same length as the written one, so an
    // offset found in one holds in the other.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWordStart(char c)
{
    return (lowerCase(c) >= 'a' && lowerCase(c) <= 'z') || c == '_';
}

bool isWordPart(char c)
{
    return isWordStart(c) || isDigit(c);
}

// Returns -1 for anything that is no hexadecimal digit. Letters count here whatever the base;
// digits() compares the result with its base, so "a" ends a decimal number.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = lowerCase(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Small enough that another step times 16 plus 15 stays far inside 64 bits, and large enough that
// the value fails fits() for 32 bits, also when negated.
constexpr std::int64_t tooLarge = std::int64_t{1} << 40; // beyond any register

// Digits from `at`, in base 10 or 16; a value past every register becomes `tooLarge`.
std::int64_t digits(std::string_view line, std::size_t &at, int base)
{
    std::int64_t value = 0;
    while (at < line.size() && hexDigit(line[at]) >= 0 && hexDigit(line[at]) < base) {
        // Clamped at each step, so no number of digits can overflow. Ten hexadecimal F give 2^40 -
        // 1; an eleventh would give 2^44 - 1 and is cut to 2^40, where further digits leave it.
        // The digits are still consumed, so `at` ends behind the whole number.
        value = std::min(value * base + hexDigit(line[at]), tooLarge);
        ++at;
    }
    return value;
}

// Cuts by the first character of each piece and throws a LineError at the first piece that fits
// nothing. `lower` must be the lowered form of the same line, since both are cut with the same
// offsets.
std::vector<Token> tokens(std::string_view line, std::string_view lower)
{
    std::vector<Token> found;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t') {
            ++at;
            continue;
        }
        if (c == ';')
            break; // a comment to the end of the line
        Token token;
        token.offset = at;
        const std::size_t start = at;
        if (isWordStart(c)) {
            token.kind = Token::Kind::Word;
            while (at < line.size() && isWordPart(line[at]))
                ++at;
        } else if (c == '@') {
            token.kind = Token::Kind::Label;
            ++at;
            while (at < line.size() && isWordPart(line[at]))
                ++at;
            if (at == start + 1)
                throw LineError{start, "Nach @ fehlt der Name der Sprungmarke, etwa „@1“."};
        } else if (isDigit(c) || c == '$') {
            token.kind = Token::Kind::Number;
            const bool hex = c == '$';
            at += hex ? 1 : 0;
            const std::size_t first = at;
            token.number = digits(line, at, hex ? 16 : 10);
            if (at == first)
                throw LineError{start, "Nach $ fehlen die hexadezimalen Ziffern, etwa „$FF“."};
            // Without this test "12ab" would become the number 12 and the word "ab", and the
            // message would complain about a missing comma instead of the number.
            if (at < line.size() && isWordPart(line[at]))
                throw LineError{start, "Das ist keine Zahl: Dezimalzahlen schreibt man wie 255, "
                                       "hexadezimale mit $ davor wie $FF."};
        } else if (std::string_view(",[]+-*:").find(c) != std::string_view::npos) {
            // A sign is a token of its own: "-5" yields "-" and 5. Whether a minus negates a
            // number or subtracts inside an address is decided by the reader, not here.
            ++at;
        } else {
            std::size_t end = at + 1;
            // Bytes of the form 10xxxxxx continue a UTF-8 character. "ä" is C3 A4, so both bytes
            // go into the message; cutting after the first would put broken text there.
            while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
                ++end; // the whole character, also when it takes several bytes
            throw LineError{start, "Das Zeichen " + quoted(line.substr(start, end - start)) +
                                       " gehört nicht in einen Befehl."};
        }
        token.text = line.substr(start, at - start);
        token.lower = lower.substr(start, at - start);
        found.push_back(token);
    }
    return found;
}

using isa::Form;

std::optional<Reg> findRegister(std::string_view lower)
{
    if (const isa::Register *row = isa::registerNamed(lower))
        return row->reg;
    return std::nullopt;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first: std::equal with three iterators reads as many characters
    // from `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerCase(x) == lowerCase(y);
           });
}

// An operand as read, before its instruction has checked it.
struct Parsed {
    Operand operand;
    std::size_t offset = 0; // where it starts in the line
    std::string_view written;
    int width = 0; // known width in bits; 0 for a number or memory of no stated width
    // Kept in 64 bits with its sign, so that Checker::sized() tests the value as written before
    // narrowing it to the operand's 32-bit immediate.
    std::int64_t number = 0;

    bool inMemory() const { return operand.kind == Kind::Variable || isElement(); }
    // Any address in brackets has this kind, with or without x in front of it; `operand.plusX`
    // tells the two apart.
    bool isElement() const { return operand.kind == Kind::ElementOfX; }
    bool isNumber() const { return operand.kind == Kind::Immediate; }
    // The offset of x counts as a constant too: it can be a source but no target. Unlike a plain
    // number it has a width, 32 bits, so it does not adapt to a narrower register.
    bool isConstant() const { return isNumber() || operand.kind == Kind::OffsetOfX; }
};

std::string widthText(int width)
{
    return std::to_string(width) + " Bit";
}

// One line's tokens, read from left to right.
class LineReader
{
public:
    // The tokens view the line's text and `declarations` is kept by reference, so both must
    // outlive the reader.
    LineReader(std::string_view line, std::vector<Token> tokens,
               const listings::Declarations &declarations)
        : line_(line), tokens_(std::move(tokens)), declarations_(declarations)
    {
    }

    bool atEnd() const { return at_ == tokens_.size(); }
    const Token &peek() const { return tokens_[at_]; }
    // Past the last token this is the end of the line, a trailing comment included; that is where
    // a missing operand is reported.
    std::size_t offsetHere() const { return atEnd() ? line_.size() : peek().offset; }
    // peek() and take() need a token to be left, so callers test atEnd() first. The returned
    // reference stays valid while reading goes on, because `tokens_` is not changed after
    // construction; operand() relies on this for its later messages.
    const Token &take() { return tokens_[at_++]; }

    bool takeIf(char c)
    {
        if (!atEnd() && peek().is(c)) {
            ++at_;
            return true;
        }
        return false;
    }

    [[noreturn]] void fail(std::string message) const { throw LineError{offsetHere(), message}; }

    Parsed operand();

private:
    Parsed element(Parsed parsed);
    void addressTerm(Operand &operand, bool negative, int &registers);
    std::string_view writtenFrom(std::size_t start) const
    {
        // Ends with the last token taken, so the spacing inside the operand is kept while a
        // following comma or comment is left out.
        const std::size_t end =
            at_ == 0 ? start : tokens_[at_ - 1].offset + tokens_[at_ - 1].text.size();
        return line_.substr(start, end - start);
    }

    std::string_view line_;
    std::vector<Token> tokens_;
    const listings::Declarations &declarations_;
    std::size_t at_ = 0;
};

// Reads an optional size prefix, then the operand itself, then holds the two against each other.
// On return the reader stands behind the operand, where instructionOf() expects a comma or the end
// of the line. Whether the instruction accepts such an operand is left to Checker.
Parsed LineReader::operand()
{
    if (atEnd() || peek().is(','))
        fail("Hier fehlt ein Operand.");
    Parsed parsed;
    // Taken before the size prefix, so `written` and the error positions include "byte ptr".
    parsed.offset = peek().offset;
    struct Size {
        std::string_view word;
        int bits;
    };
    static constexpr Size sizes[] = {{"byte", 8}, {"word", 16}, {"dword", 32}};
    int size = 0;
    for (const Size &s : sizes) {
        // Both words are needed. A lone "byte" is not taken as a prefix and goes through the
        // ordinary lookup below, where it may name a variable.
        if (peek().isWord(s.word) && at_ + 1 < tokens_.size() && tokens_[at_ + 1].isWord("ptr")) {
            size = s.bits;
            at_ += 2;
            if (atEnd())
                fail("Nach " + std::string(s.word) +
                     " ptr fehlt der Speicheroperand, etwa "
                     "„[ebx + edi]“.");
            break;
        }
    }
    const Token &token = take();
    switch (token.kind) {
    case Token::Kind::Label:
        parsed.operand.kind = Kind::Label;
        parsed.operand.label = token.lower;
        break;
    case Token::Kind::Number:
        parsed.operand.kind = Kind::Immediate;
        parsed.number = token.number;
        break;
    case Token::Kind::Punct:
        // Only a number can be negated: "-5" becomes the immediate -5, while "-ax" ends in the
        // missing-operand error at the minus sign.
        if (token.is('-') && !atEnd() && peek().kind == Token::Kind::Number) {
            parsed.operand.kind = Kind::Immediate;
            parsed.number = -take().number;
        } else if (token.is('[')) {
            parsed = element(parsed);
        } else {
            throw LineError{token.offset, "Hier fehlt ein Operand."};
        }
        break;
    case Token::Kind::Word:
        // The order of these lookups settles what a name means: "offset", then registers, then the
        // array x, then declared variables. A variable that shares a register's name can therefore
        // not be reached.
        if (token.lower == "offset") {
            if (atEnd() || !peek().isWord("x") || !declarations_.hasX)
                fail(declarations_.hasX ? "offset gibt es hier nur für Array x: „offset x“."
                                        : "Auf dieser Seite gibt es kein Array x.");
            take();
            parsed.operand.kind = Kind::OffsetOfX;
            parsed.width = 32;
        } else if (const auto reg = findRegister(token.lower)) {
            parsed.operand.kind = Kind::Register;
            parsed.operand.reg = *reg;
            parsed.width = listings::widthOf(*reg);
        } else if (token.lower == "x" && declarations_.hasX) {
            if (!takeIf('['))
                fail("x ist ein Array: Seine Elemente erreicht man über eine Adresse, etwa mit "
                     "„mov edi, offset x“ und dann „[ebx + edi]“.");
            parsed = element(parsed);
            // The kind is the same as for a bare "[ebx]"; this flag alone records that the address
            // of x is to be added.
            parsed.operand.plusX = true;
        } else {
            const auto &variables = declarations_.variables;
            const auto variable =
                std::find_if(variables.begin(), variables.end(),
                             [&](const auto &v) { return equalIgnoringCase(v.name, token.text); });
            if (variable == variables.end())
                throw LineError{token.offset,
                                quoted(token.text) + (token.lower == "x"
                                                          ? " gibt es auf dieser Seite nicht."
                                                          : " ist weder ein Register noch eine "
                                                            "Variable dieser Seite.")};
            parsed.operand.kind = Kind::Variable;
            parsed.operand.var = variable->var;
            parsed.width = variable->width;
        }
        break;
    }
    if (size != 0) {
        if (!parsed.inMemory())
            throw LineError{parsed.offset, "ptr steht nur vor einem Speicheroperanden wie "
                                           "„[ebx + edi]“ oder einer Variablen."};
        // A variable brings its declared width, and the prefix may only confirm it: "byte ptr"
        // before a 16-bit variable is an error. A bracketed address has width 0 here and takes the
        // prefix's.
        if (parsed.width != 0 && parsed.width != size)
            throw LineError{parsed.offset, quoted(token.text) + " hat " + widthText(parsed.width) +
                                               ", nicht " + widthText(size) + "."};
        parsed.width = size;
    }
    parsed.written = writtenFrom(parsed.offset);
    return parsed;
}

// "[ebx + edi]", "[esi]", "[ebx + edi*2 + 4]": after the "[", up to and with the "]".
Parsed LineReader::element(Parsed parsed)
{
    // Leaves the width at 0: an address does not say how much is read there, so a prefix or the
    // other operand has to.
    Operand &operand = parsed.operand;
    operand.kind = Kind::ElementOfX;
    operand.base.reset();
    operand.index.reset();
    int registers = 0;
    bool negative = false;
    do {
        addressTerm(operand, negative, registers);
        if (takeIf(']'))
            return parsed;
        // The sign is looked at before takeIf() consumes it and applies to the next term. "[ebx +
        // 4 - 8]" reads ebx, then 4, then -8, and ends with displacement -4. The first term has no
        // sign in front, so "[-4]" is refused in addressTerm().
        negative = !atEnd() && peek().is('-');
    } while (takeIf('+') || takeIf('-'));
    fail("Hier fehlt „]“ oder ein „+“.");
}

void LineReader::addressTerm(Operand &operand, bool negative, int &registers)
{
    if (atEnd())
        fail("Hier fehlt „]“.");
    const Token &token = take();
    if (token.kind == Token::Kind::Number) {
        // Several numbers add up, so each sum is checked, in 64 bits: a 32-bit displacement plus
        // or minus at most 2^40 cannot overflow there, and the cast below loses nothing.
        const std::int64_t displacement =
            operand.displacement + (negative ? -token.number : token.number);
        if (displacement < INT32_MIN || displacement > INT32_MAX)
            throw LineError{token.offset, "Der Abstand in der Adresse ist zu groß."};
        operand.displacement = static_cast<std::int32_t>(displacement);
        return;
    }
    const auto reg = token.kind == Token::Kind::Word ? findRegister(token.lower) : std::nullopt;
    if (!reg)
        throw LineError{token.offset, "In einer Adresse stehen 32-Bit-Register wie ebx oder edi "
                                      "und Zahlen, nicht " +
                                          quoted(token.text) + "."};
    if (listings::widthOf(*reg) != 32)
        throw LineError{token.offset, "Adressen rechnet der Prozessor hier mit 32-Bit-Registern: " +
                                          std::string(listings::name(isa::wholeRegister(*reg))) +
                                          " statt " + std::string(token.lower) + "."};
    if (negative)
        throw LineError{token.offset, "Ein Register wird in einer Adresse nur addiert."};
    // Counted across all terms of one address, which is why the caller holds the counter.
    if (++registers > 2)
        throw LineError{token.offset, "Eine Adresse hat höchstens zwei Register."};
    std::uint8_t scale = 1;
    // The factor has to follow its register. In "[2*esi]" the 2 is read as a displacement, and
    // element() then stops at the "*".
    if (takeIf('*')) {
        if (atEnd() || peek().kind != Token::Kind::Number ||
            (peek().number != 1 && peek().number != 2 && peek().number != 4 && peek().number != 8))
            fail("Ein Register in einer Adresse wird mit 1, 2, 4 oder 8 malgenommen.");
        scale = static_cast<std::uint8_t>(take().number);
    }
    // An unscaled register becomes the base if that is free, otherwise the index; a scaled one can
    // only be the index. "[ebx + edi]" gives base ebx and index edi with scale 1; "[esi*2 + ebx]"
    // gives index esi with scale 2, then base ebx. Two scaled registers, as in "[esi*2 + edi*4]",
    // are refused.
    if (scale == 1 && !operand.base) {
        operand.base = reg;
    } else if (!operand.index) {
        operand.index = reg;
        operand.scale = scale;
    } else if (scale == 1) {
        // "[esi*2 + ebx]": the unscaled register is the base
        operand.base = reg;
    } else {
        throw LineError{token.offset, "Nur ein Register einer Adresse wird malgenommen."};
    }
}

// Whether `value` fits `width` bits, read with or without a sign.
bool fits(std::int64_t value, int width)
{
    // For 8 bits the limit is 256, so -128 to 255 fits: both -1 and 255 may be written for the
    // same bits. For 32 bits the limit is 2^32, hence the 64-bit arithmetic.
    const std::int64_t limit = std::int64_t{1} << width;
    return value >= -limit / 2 && value < limit;
}

// Turns the operands as read into an Instruction, or throws the first thing wrong. Each form
// checks the number of operands before it indexes them, then their kinds, then their widths; the
// messages of the later checks assume that the earlier ones passed.
class Checker
{
public:
    // `written`: the mnemonic as the line names it, which may be another name of the row's.
    Checker(const isa::Instruction &row, std::string_view written, std::vector<Parsed> operands,
            std::size_t end)
        : m_(row), written_(written), operands_(std::move(operands)), end_(end)
    {
    }

    Instruction check();

private:
    std::string name() const { return quoted(written_); }
    [[noreturn]] void fail(const Parsed &at, std::string message) const
    {
        throw LineError{at.offset, std::move(message)};
    }
    void count(std::size_t wanted, const char *words) const;
    void notConstant(const Parsed &p, const char *role) const;
    void noLabel(const Parsed &p) const;
    Operand sized(const Parsed &p, int width) const;
    int commonWidth(const Parsed &target, const Parsed &source) const;
    Operand written(const Parsed &p) const;

    const isa::Instruction &m_;
    std::string_view written_;
    std::vector<Parsed> operands_;
    std::size_t end_; // where the line ends, for what is missing
};

void Checker::count(std::size_t wanted, const char *words) const
{
    if (operands_.size() == wanted)
        return;
    // With too many operands the first surplus one is marked; with too few there is nothing to
    // mark but the end of the line.
    const std::size_t at = operands_.size() > wanted ? operands_[wanted].offset : end_;
    throw LineError{at, name() + " " + words + "."};
}

void Checker::noLabel(const Parsed &p) const
{
    if (p.operand.kind == Kind::Label)
        fail(p, "Eine Sprungmarke ist kein Operand für " + name() +
                    "; nur Sprünge und loop nennen eine.");
}

void Checker::notConstant(const Parsed &p, const char *role) const
{
    // Labels are refused here as well, so callers need no noLabel() of their own for an operand
    // that passes through this check.
    noLabel(p);
    if (p.isConstant())
        fail(p, std::string(role) + " von " + name() +
                    " kann keine Zahl sein, nur ein Register oder eine Variable.");
}

// A register, variable or memory operand with its width; a number checked against it.
Operand Checker::sized(const Parsed &p, int width) const
{
    Operand operand = p.operand;
    operand.width = width;
    if (p.isNumber()) {
        if (!fits(p.number, width))
            fail(p, "Die Zahl " + signedText(p.number) + " passt nicht in " + widthText(width) +
                        " (" + signedText(-(std::int64_t{1} << (width - 1))) + " bis " +
                        std::to_string((std::int64_t{1} << width) - 1) + ").");
        // The number is stored as 32 bits whatever the width: -1 becomes FFFFFFFF even for an
        // 8-bit operand, and `operand.width` says how many bits are meant.
        operand.immediate = static_cast<std::uint32_t>(p.number);
    }
    return operand;
}

Operand Checker::written(const Parsed &p) const
{
    // For operands whose width no other operand can supply: a lone "[ebx]" fails here, "byte ptr
    // [ebx]" passes with 8.
    if (p.width == 0)
        fail(p, "Wie breit ist " + quoted(p.written) +
                    "? Schreib byte ptr, word ptr oder dword ptr davor.");
    return sized(p, p.width);
}

int Checker::commonWidth(const Parsed &target, const Parsed &source) const
{
    // Width 0 means unknown and agrees with anything. eax with "[ebx]" gives 32, ax with bl is an
    // error, and "[ebx]" with 5 leaves both unknown and is refused below.
    if (target.width != 0 && source.width != 0 && target.width != source.width)
        fail(source, "Die Operanden sind verschieden breit: " + quoted(target.written) + " hat " +
                         widthText(target.width) + ", " + quoted(source.written) + " hat " +
                         widthText(source.width) + ".");
    // After the check above the two widths are equal or at least one is 0, so the larger is the
    // known one.
    const int width = std::max(target.width, source.width);
    if (width == 0)
        fail(target, "Wie breit ist " + quoted(target.written) +
                         "? Schreib byte ptr, word ptr oder dword ptr davor.");
    return width;
}

Instruction Checker::check()
{
    Instruction instruction;
    instruction.op = m_.op;
    Form form = m_.form;
    // imul takes two shapes, so the operand count picks the form before the switch: one operand is
    // handled like a factor, any other count, also none, goes to Binary, which reports it.
    if (form == Form::Imul)
        form = operands_.size() == 1 ? Form::Factor : Form::Binary;
    switch (form) {
    case Form::Binary: {
        if (m_.op == Op::Imul && operands_.size() > 2)
            fail(operands_[2], "imul mit drei Operanden gibt es hier nicht; imul nimmt einen "
                               "oder zwei.");
        count(2, m_.op == Op::Imul ? "braucht einen oder zwei Operanden"
                                   : "braucht zwei Operanden: Ziel und Quelle");
        const Parsed &target = operands_[0], &source = operands_[1];
        notConstant(target, "Das Ziel");
        noLabel(source);
        if (target.inMemory() && source.inMemory())
            fail(source, name() + " verbindet nicht zwei Speicheroperanden: " +
                             quoted(target.written) + " und " + quoted(source.written) +
                             " liegen beide im Speicher. Lade einen davon erst in ein Register.");
        if (m_.op == Op::Imul && target.operand.kind != Kind::Register)
            fail(target, "Das Ziel von imul mit zwei Operanden ist ein Register.");
        const int width = commonWidth(target, source);
        if (width == 8 && m_.op == Op::Imul)
            fail(target, "imul mit zwei Operanden rechnet mit 16 oder 32 Bit.");
        // Both operands get the common width, and a number is checked against it: with al as
        // target 300 fails, because 8 bits end at 255.
        instruction.target = sized(target, width);
        instruction.source = sized(source, width);
        break;
    }
    case Form::Extend: {
        count(2, "braucht zwei Operanden: ein Register und die schmalere Quelle");
        const Parsed &target = operands_[0], &source = operands_[1];
        if (target.operand.kind != Kind::Register || target.width == 8)
            fail(target, "Das Ziel von " + name() + " ist ein 16- oder 32-Bit-Register.");
        notConstant(source, "Die Quelle");
        instruction.target = written(target);
        // written() must come before the comparison below: a source of unknown width has width 0
        // and would pass as narrower than the target.
        instruction.source = written(source);
        if (source.width >= target.width)
            fail(source, name() + " erweitert auf mehr Bit: Die Quelle muss schmaler sein als " +
                             quoted(target.written) + ".");
        break;
    }
    case Form::Unary:
        count(1, "braucht einen Operanden");
        notConstant(operands_[0], "Der Operand");
        instruction.target = written(operands_[0]);
        break;
    case Form::Shift: {
        count(2, "braucht zwei Operanden: was verschoben wird und um wie viele Stellen");
        notConstant(operands_[0], "Das Ziel");
        instruction.target = written(operands_[0]);
        const Parsed &count = operands_[1];
        const bool cl = count.operand.kind == Kind::Register && count.operand.reg == Reg::CL;
        if (!cl && !(count.isNumber() && count.number >= 0 && count.number <= 255))
            fail(count, "Um wie viele Stellen verschoben wird, steht in cl oder ist eine Zahl "
                        "von 0 bis 255.");
        // The count is sized on its own with 8 bits, whatever the target's width, because it is
        // either cl or a number up to 255. For the same reason it cannot lend its width to a
        // target like "[ebx]", which needs a prefix.
        instruction.source = sized(count, 8);
        break;
    }
    case Form::Factor:
        count(1,
              m_.op == Op::Imul ? "braucht einen oder zwei Operanden" : "braucht einen Operanden");
        notConstant(operands_[0], "Der Operand");
        // The single operand goes into `source`, not `target`: the instruction only reads it, and
        // the target is left unset.
        instruction.source = written(operands_[0]);
        break;
    case Form::None:
        count(0, "hat keine Operanden");
        break;
    case Form::Jump:
        count(1, "braucht eine Sprungmarke als Ziel, etwa „@1“");
        if (operands_[0].operand.kind != Kind::Label)
            fail(operands_[0], name() + " springt zu einer Sprungmarke wie „@1“, nicht zu " +
                                   quoted(operands_[0].written) + ".");
        // Only the name is stored. Whether such a label exists is not known until the whole text
        // is read, so resolveLabels() checks it.
        instruction.target = operands_[0].operand;
        break;
    case Form::Imul:
        break;
    }
    return instruction;
}

// Expects the reader directly behind the mnemonic `first`. Reads operands separated by commas,
// then lets Checker judge them against the instruction's row.
Instruction instructionOf(LineReader &reader, const Token &first, std::size_t lineEnd)
{
    const isa::Instruction *mnemonic = isa::named(first.lower);
    if (!mnemonic)
        throw LineError{first.offset, "Unbekannter Befehl " + quoted(first.text) + "."};
    std::vector<Parsed> operands;
    // With nothing left the list stays empty and Checker decides whether that is right; calling
    // operand() here would report a missing operand even for instructions that take none.
    if (!reader.atEnd()) {
        do {
            operands.push_back(reader.operand());
        } while (reader.takeIf(','));
        // Reached by a line like "mov ax 1": operand() stops behind ax, no comma follows, and the
        // 1 is left over.
        if (!reader.atEnd())
            reader.fail("Hier fehlt ein Komma zwischen den Operanden.");
    }
    return Checker(*mnemonic, first.lower, std::move(operands), lineEnd).check();
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = lowerCase(c);
    return lower;
}

int columnOf(std::string_view line, std::size_t offset)
{
    int column = 1;
    // Counts the bytes before the offset that begin a UTF-8 character. In "ä x" the x has offset
    // 3, but the column is 3 rather than 4, since "ä" takes two bytes. An offset at the line's end
    // gives the column behind its last character.
    for (std::size_t i = 0; i < offset && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
            ++column;
    return column;
}

} // namespace

// Reads the text line by line, then resolves the labels.
class Builder
{
public:
    Builder(std::string_view text, const listings::Declarations &declarations)
        : declarations_(declarations)
    {
        auto storage = std::make_shared<Assembled::Storage>();
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find('\n', start);
            // On the last line `end` is npos and the difference is huge; substr() cuts it down to
            // the rest of the text.
            std::string_view line = text.substr(start, end - start);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            // Empty lines are kept, so index i is line i + 1 of the text. An empty text gives one
            // empty line, and a final line break adds one more.
            storage->lines.emplace_back(line);
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        for (const std::string &line : storage->lines)
            storage->lowered.push_back(lowered(line));
        storage_ = std::move(storage);
    }

    // Meant to run once per Builder: it moves the errors out and hands the storage on to the
    // result.
    Result build()
    {
        auto &table = storage_->table;
        table.resize(storage_->lines.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            try {
                // Nothing is assigned when readLine() throws, so a faulty line keeps the same
                // default entry kind as a blank one, and reading goes on with the next line to
                // collect its error too.
                table[i] = readLine(i);
            } catch (const LineError &error) {
                report(i, error);
            }
        }
        // Must wait until all lines are read, because a jump may name a label further down.
        resolveLabels();
        // Asked only when nothing else is wrong, so that a text whose only instruction is faulty
        // gets that error alone. A text of comments, labels, asm and end ends up here.
        if (errors_.empty() && std::none_of(table.begin(), table.end(), [](const Line &line) {
                return line.kind == LineKind::Instruction;
            }))
            errors_.push_back({1, 1, "Die Fassung enthält keinen Befehl."});
        Result result;
        if (errors_.empty()) {
            Assembled assembled;
            // Shares the storage rather than copying it, so the table's views stay valid after the
            // Builder is gone.
            assembled.storage_ = storage_;
            result.assembled = std::move(assembled);
        }
        // Label errors were appended after all reading errors, so the list has to be put back into
        // line order.
        std::stable_sort(errors_.begin(), errors_.end(),
                         [](const Error &a, const Error &b) { return a.line < b.line; });
        result.errors = std::move(errors_);
        return result;
    }

private:
    Line readLine(std::size_t i)
    {
        const std::string_view text = storage_->lines[i];
        const std::string_view lower = storage_->lowered[i];
        Line line;
        line.text = text;
        LineReader reader(text, tokens(text, lower), declarations_);
        if (reader.atEnd())
            return line; // blank, or only a comment
        // Comes after the blank-line test, so empty lines and comments may still follow end.
        if (ended_)
            reader.fail("Nach end steht nichts mehr, was der Prozessor ausführt.");
        const Token &first = reader.take();
        if (first.kind == Token::Kind::Label) {
            if (!reader.takeIf(':'))
                reader.fail("Eine Sprungmarke endet mit einem Doppelpunkt, etwa „@1:“.");
            // The map holds line indexes from 0, the message counts from 1. Names are compared in
            // lower case, so "@Loop" repeats "@loop".
            if (const auto before = labels_.find(first.lower); before != labels_.end())
                throw LineError{first.offset, "Die Sprungmarke " + quoted(first.text) +
                                                  " steht schon in Zeile " +
                                                  std::to_string(before->second + 1) + "."};
            if (reader.atEnd()) {
                labels_.emplace(first.lower, i);
                line.kind = LineKind::Label;
                line.label = first.lower;
                return line;
            }
            // "@1: mov ax, 1": the label names the instruction after it on its line, as
            // every x86 assembler reads it.
            line.label = first.lower;
            const Token &mnemonic = reader.take();
            // asm and end are lines of their own and no instructions, so a label cannot stand in
            // front of them on the same line.
            if (mnemonic.kind != Token::Kind::Word || mnemonic.lower == "asm" ||
                mnemonic.lower == "end")
                throw LineError{mnemonic.offset, "Nach der Sprungmarke steht ein Befehl wie "
                                                 "„mov“ oder nichts mehr."};
            line.kind = LineKind::Instruction;
            line.instruction = instructionOf(reader, mnemonic, text.size());
            labels_.emplace(first.lower, i);
            begun_ = true;
            return line;
        }
        if (first.kind != Token::Kind::Word)
            throw LineError{first.offset, "Eine Zeile beginnt mit einem Befehl wie „mov“ oder "
                                          "einer Sprungmarke wie „@1:“."};
        if (first.lower == "asm" || first.lower == "end") {
            if (!reader.atEnd())
                reader.fail(quoted(first.text) + " steht allein in seiner Zeile.");
            if (first.lower == "end") {
                ended_ = true;
                line.kind = LineKind::End;
                return line;
            }
            // `begun_` is set by an earlier asm and by an instruction alike, so one flag catches
            // both a second asm and one that comes too late. A label alone on its line does not
            // set it.
            if (begun_)
                throw LineError{first.offset, "asm steht nur einmal, vor dem ersten Befehl."};
            begun_ = true;
            line.kind = LineKind::Asm;
            return line;
        }
        line.kind = LineKind::Instruction;
        line.instruction = instructionOf(reader, first, text.size());
        begun_ = true;
        return line;
    }

    void resolveLabels()
    {
        const auto &table = storage_->table;
        for (std::size_t i = 0; i < table.size(); ++i) {
            // Looking at the target is enough: only Form::Jump stores a label, and it stores it
            // there.
            const Operand &target = table[i].instruction.target;
            if (table[i].kind != LineKind::Instruction || target.kind != Kind::Label ||
                labels_.contains(target.label))
                continue;
            const std::string_view lower = storage_->lowered[i];
            const std::size_t offset = lower.find(target.label);
            const std::string_view written =
                std::string_view(storage_->lines[i]).substr(offset, target.label.size());
            report(i, {offset, "Die Sprungmarke " + quoted(written) +
                                   " gibt es nicht: Der Sprung ginge ins Leere."});
        }
    }

    void report(std::size_t i, const LineError &error)
    {
        errors_.push_back(
            {static_cast<int>(i + 1), columnOf(storage_->lines[i], error.offset), error.message});
    }

    const listings::Declarations &declarations_;
    std::shared_ptr<Assembled::Storage> storage_;
    // The keys view `lowered` in the storage and include the "@", the same form in which jump
    // operands hold their target.
    std::map<std::string_view, std::size_t> labels_; // name -> line
    std::vector<Error> errors_;
    bool begun_ = false; // asm or an instruction seen
    bool ended_ = false; // end seen
};

// The text is copied into the storage, so the caller may drop it once this returns; `declarations`
// is needed only during the call by the Builder.
Result assemble(std::string_view text, const listings::Declarations &declarations)
{
    return Builder(text, declarations).build();
}

} // namespace tavelin::assembler
