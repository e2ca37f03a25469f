// The data-shaping provider: parses the one form the program's report commands use and
// groups the inner query's rows in memory (the connection runs the inner query).
#include "platform/data/shape.h"

#include "platform/runtime/error.h"
#include "platform/runtime/textorder.h"

#include <QHash>
#include <map>

namespace data {

namespace {

[[noreturn]] void syntaxError(const QString& what) {
    throw rt::Error(errShapeSyntax, QStringLiteral("Data shape command: %1.").arg(what));
}

bool isBlank(QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

class Scanner {
public:
    explicit Scanner(const QString& text) : t_(text) {}

    void skipBlanks() {
        while (i_ < t_.size() && isBlank(t_[i_])) ++i_;
    }
    bool atEnd() const { return i_ >= t_.size(); }

    // A keyword as a whole word, any case.
    void keyword(const char* word) {
        skipBlanks();
        const QString w = QString::fromLatin1(word);
        if (t_.mid(i_, w.size()).compare(w, Qt::CaseInsensitive) != 0 ||
            (i_ + w.size() < t_.size() && isWordChar(t_[i_ + w.size()])))
            syntaxError(QStringLiteral("%1 expected").arg(w));
        i_ += w.size();
    }

    // A name: letters, digits and "_", or any text in brackets.
    QString name() {
        skipBlanks();
        if (i_ < t_.size() && t_[i_] == '[') {
            const int close = t_.indexOf(']', i_ + 1);
            if (close < 0) syntaxError(QStringLiteral("unclosed bracket"));
            QString n = t_.mid(i_ + 1, close - i_ - 1);
            i_ = close + 1;
            if (n.isEmpty()) syntaxError(QStringLiteral("empty name"));
            return n;
        }
        const int start = i_;
        while (i_ < t_.size() && isWordChar(t_[i_])) ++i_;
        if (i_ == start) syntaxError(QStringLiteral("name expected"));
        return t_.mid(start, i_ - start);
    }

    // The text between braces; a brace inside a quoted text does not end it.
    QString braced() {
        skipBlanks();
        if (i_ >= t_.size() || t_[i_] != '{') syntaxError(QStringLiteral("{ expected"));
        const int start = ++i_;
        QChar quote;
        for (; i_ < t_.size(); ++i_) {
            const QChar c = t_[i_];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '{') {
                syntaxError(QStringLiteral("nested commands are not supported"));
            } else if (c == '}') {
                QString inner = t_.mid(start, i_ - start).trimmed();
                ++i_;
                if (inner.isEmpty()) syntaxError(QStringLiteral("empty inner command"));
                return inner;
            }
        }
        syntaxError(QStringLiteral("} expected"));
    }

    // A column name in single or double quotes.
    QString quoted() {
        skipBlanks();
        if (i_ >= t_.size() || (t_[i_] != '\'' && t_[i_] != '"')) syntaxError(QStringLiteral("quoted column expected"));
        const QChar q = t_[i_];
        const int close = t_.indexOf(q, i_ + 1);
        if (close < 0) syntaxError(QStringLiteral("unclosed quote"));
        QString n = t_.mid(i_ + 1, close - i_ - 1).trimmed();
        i_ = close + 1;
        if (n.isEmpty()) syntaxError(QStringLiteral("empty column name"));
        return n;
    }

private:
    const QString& t_;
    int i_ = 0;
};

// One key per distinct value that is no text; numbers of different kinds with one value
// group together.
QString groupKey(const rt::Variant& v) {
    using T = rt::Variant::Type;
    switch (v.type()) {
    case T::Empty: return QStringLiteral("e");
    case T::Null: return QStringLiteral("n");
    case T::Date: return QStringLiteral("t") + QString::number(v.asDate().serial(), 'g', 17);
    default: return QStringLiteral("d") + QString::number(v.toDouble(), 'g', 17);
    }
}

}  // namespace

bool isShapeCommand(const QString& sql) {
    int i = 0;
    while (i < sql.size() && isBlank(sql[i])) ++i;
    return sql.mid(i, 5).compare(QLatin1String("SHAPE"), Qt::CaseInsensitive) == 0 &&
           (i + 5 >= sql.size() || !isWordChar(sql[i + 5]));
}

ShapeCommand parseShape(const QString& sql) {
    Scanner s(sql);
    ShapeCommand cmd;
    s.keyword("SHAPE");
    cmd.inner = s.braced();
    s.keyword("AS");
    cmd.child = s.name();
    s.keyword("COMPUTE");
    const QString computed = s.name();
    if (computed.compare(cmd.child, Qt::CaseInsensitive) != 0)
        syntaxError(QStringLiteral("COMPUTE names %1, not %2").arg(computed, cmd.child));
    s.keyword("BY");
    cmd.column = s.quoted();
    s.skipBlanks();
    if (!s.atEnd()) syntaxError(QStringLiteral("unexpected text after the grouping column"));
    return cmd;
}

QString bindNow(const QString& sql, std::vector<rt::Variant>& params, const rt::Variant& now) {
    QString out;
    out.reserve(sql.size());
    QChar quote;
    size_t marks = 0;  // "?" marks seen so far: the place of the next inserted value
    std::vector<std::pair<size_t, rt::Variant>> inserts;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        if (c == '[') {
            quote = ']';
            out += c;
            continue;
        }
        if (c == '?') {
            ++marks;
            out += c;
            continue;
        }
        if (isWordChar(c)) {
            int j = i;
            while (j < sql.size() && isWordChar(sql[j])) ++j;
            const QString word = sql.mid(i, j - i);
            const bool qualified = i > 0 && sql[i - 1] == '.';
            if (!qualified && word.compare(QLatin1String("Now"), Qt::CaseInsensitive) == 0 &&
                !(j < sql.size() && sql[j] == '.')) {
                // "Now()" is the same function; swallow its empty argument list.
                int k = j;
                while (k < sql.size() && isBlank(sql[k])) ++k;
                if (k + 1 < sql.size() && sql[k] == '(') {
                    int m = k + 1;
                    while (m < sql.size() && isBlank(sql[m])) ++m;
                    if (m < sql.size() && sql[m] == ')') j = m + 1;
                }
                out += '?';
                inserts.emplace_back(marks, now);
                ++marks;
            } else {
                out += word;
            }
            i = j - 1;
            continue;
        }
        out += c;
    }
    // Each place counts every mark before it, the inserted ones included: insert front to back.
    for (auto& [at, value] : inserts)
        params.insert(params.begin() + std::ptrdiff_t(std::min(at, params.size())), value);
    return out;
}

RecordsetPtr groupRows(const Recordset& rows, const QString& child, const QString& column) {
    const int col = rows.columnIndex(column);
    if (col < 0)
        throw rt::Error(adErrItemNotFound, QStringLiteral("Column %1 cannot be found for grouping.").arg(column));
    // Texts that the order of texts holds equal ("Ann" and "ann") are one group, under the
    // spelling met first. The order is taken once for the whole grouping.
    const rt::TextOrder& order = rt::TextOrder::current();
    auto less = [&order](const QString& a, const QString& b) { return order.compare(a, b) < 0; };
    std::map<QString, size_t, decltype(less)> textGroups(less);
    QHash<QString, size_t> otherGroups;
    std::vector<Recordset::Row> parents;
    // Each group's rows by their positions: the chapters are views of the rows, not copies.
    std::vector<std::vector<uint32_t>> members;
    const Recordset::Rows all = rows.rows();
    // The group of the row before: rows of one group often follow one another.
    size_t lastGroup = 0;
    const QString* lastText = nullptr;
    for (size_t r = 0; r < all.size(); ++r) {
        const rt::Variant& value = all[r][size_t(col)];
        const size_t next = parents.size();
        size_t g;
        if (value.type() == rt::Variant::Type::String) {
            const QString& text = value.asString();
            if (lastText && (text.data_ptr().data() == lastText->data_ptr().data() || text == *lastText)) {
                g = lastGroup;
            } else {
                g = textGroups.try_emplace(text, next).first->second;
                lastText = &text;
            }
        } else {
            lastText = nullptr;
            const QString key = groupKey(value);
            const auto found = otherGroups.constFind(key);
            g = found != otherGroups.constEnd() ? found.value() : next;
            if (g == next) otherGroups.insert(key, next);
        }
        if (g == next) {
            parents.push_back(Recordset::Row{value});
            members.emplace_back();
        }
        members[g].push_back(uint32_t(r));
        lastGroup = g;
    }
    std::vector<std::vector<RecordsetPtr>> chapters;
    chapters.reserve(parents.size());
    for (auto& m : members) chapters.push_back({Recordset::viewOf(rows, std::move(m))});
    RecordsetPtr parent = Recordset::create(QStringList{rows.fieldNames().at(col)}, std::move(parents));
    parent->setChapters(QStringList{child}, std::move(chapters));
    return parent;
}

}  // namespace data
