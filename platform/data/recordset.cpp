/*
 * Holds a recordset's values in a Table shared by all its views, filled either at once from caller
 * rows or value by value through a Builder. A view has no values of its own, only picks_, the
 * table positions of its rows, and each keeps its own cursor, chapters and open state. Field reads
 * go through rows(), which turns a view position into a table row and that row into a slice of one
 * block, after checkOpen and checkCurrent have vetted the cursor.
 */
#include "platform/data/recordset.h"

#include "platform/runtime/error.h"

#include <algorithm>

namespace data {

namespace {

[[noreturn]] void itemNotFound() {
    throw rt::Error(
        adErrItemNotFound,
        QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

}  // namespace

// The loop after the index doubles the rows per block while twice as many still fit in 2048
// values: width 3 gives shift 9, so 512 rows and 1536 values to a block, while a width of 2048 or
// more gives shift 0, one row to a block.
Recordset::Table::Table(QStringList names, size_t valuesPerRow) : columns(std::move(names)), width(valuesPerRow) {
    // A name given twice (a join's "*") reads the first column of that name.
    for (int i = 0; i < columns.size(); ++i) {
        const QString key = columns[i].toLower();
        if (!index.contains(key)) index.insert(key, i);
    }
    // Blocks of at most 2048 values (64 KB), whole rows each, a power of two of them.
    constexpr size_t kBlockValues = 2048;
    while (width && (size_t(2) << shift) * width <= kBlockValues) ++shift;
}

// A new block is opened only when the last one is full, and its full size is reserved up front so
// it never reallocates. Callers must keep width nonzero, since a zero perBlock would divide by
// zero.
void Recordset::Table::add(rt::Variant&& value) {
    const size_t perBlock = (size_t(1) << shift) * width;
    if (valueCount % perBlock == 0) {
        blocks.emplace_back();
        blocks.back().reserve(perBlock);
    }
    blocks.back().push_back(std::move(value));
    ++valueCount;
}

// With 2 columns and rows of 2 and 3 values, width becomes 3, the first row is padded with one
// Empty and sizes is {2, 3}, so that row still reads as 2 values wide.
Recordset::Recordset(QStringList columns, std::vector<Row> rows) {
    // Held row after row, each row as wide as the widest (or as the columns); a row that is
    // shorter keeps its own size.
    size_t width = size_t(columns.size());
    for (const Row& row : rows) width = std::max(width, row.size());
    auto table = std::make_shared<Table>(std::move(columns), width);
    // With width 0 (no columns, only empty rows), even is false, so sizes alone records the row
    // count.
    const bool even =
        width > 0 && std::all_of(rows.begin(), rows.end(), [&](const Row& r) { return r.size() == width; });
    if (!even) table->sizes.reserve(rows.size());
    for (Row& row : rows) {
        for (rt::Variant& v : row) table->add(std::move(v));
        for (size_t k = row.size(); k < width; ++k) table->add(rt::Variant());
        if (!even) table->sizes.push_back(uint32_t(row.size()));
    }
    table_ = std::move(table);
}

Recordset::Builder::Builder(QStringList columns) {
    const size_t width = size_t(columns.size());
    table_ = std::make_shared<Table>(std::move(columns), width);
}

void Recordset::Builder::add(rt::Variant value) {
    // This guard keeps Table::add from dividing by a zero block size.
    if (!table_->width)
        throw rt::Error(rt::errTypeMismatch, QStringLiteral("A recordset without columns holds no values."));
    table_->add(std::move(value));
}

RecordsetPtr Recordset::Builder::finish() {
    // The builder's table is moved into the result, so the Builder holds nothing after finish.
    if (table_->width && table_->valueCount % table_->width != 0)
        throw rt::Error(rt::errTypeMismatch, QStringLiteral("The values do not fill whole rows."));
    return RecordsetPtr(new Recordset(std::move(table_), {}, false));
}

Recordset::Recordset(std::shared_ptr<const Table> table, std::vector<uint32_t> picks, bool picked)
    : table_(std::move(table)),
      picks_(std::move(picks)),
      picked_(picked) {}

RecordsetPtr Recordset::create(QStringList columns, std::vector<Row> rows) {
    return std::make_shared<Recordset>(std::move(columns), std::move(rows));
}

RecordsetPtr Recordset::viewOf(const Recordset& of, std::vector<uint32_t> positions) {
    const size_t count = of.rowCount();
    for (uint32_t& p : positions) {
        if (p >= count) throw rt::Error(adErrNoCurrentRecord, QStringLiteral("A view names a row that is not there."));
        // A view of a view is mapped through to table positions, so picks_ always index the table
        // directly and never stack.
        if (of.picked_) p = of.picks_[p];
    }
    return RecordsetPtr(new Recordset(of.table_, std::move(positions), true));
}

size_t Recordset::rowCount() const { return picked_ ? picks_.size() : table_->rowCount(); }

void Recordset::setChapters(QStringList names, std::vector<std::vector<RecordsetPtr>> perRow) {
    // Chapters are matched to rows by position, so there must be exactly one entry per row and one
    // recordset per chapter name.
    if (perRow.size() != rowCount())
        throw rt::Error(rt::errTypeMismatch, QStringLiteral("Chapters are needed for every row."));
    for (const auto& row : perRow)
        if (row.size() != size_t(names.size()))
            throw rt::Error(rt::errTypeMismatch, QStringLiteral("Every row needs one recordset per chapter."));
    chapterNames_ = std::move(names);
    chapters_ = std::move(perRow);
}

void Recordset::close() {
    checkOpen();
    open_ = false;
}

bool Recordset::eof() const { return pos_ >= long(rowCount()); }
// An empty recordset reports both BOF and EOF at once.
bool Recordset::bof() const { return rowCount() == 0 || pos_ < 0; }

void Recordset::moveFirst() {
    checkOpen();
    pos_ = 0;
}

void Recordset::moveNext() {
    checkCurrent();
    ++pos_;
}

int Recordset::columnIndex(const QString& name) const { return table_->index.value(name.toLower(), -1); }
bool Recordset::hasField(const QString& name) const { return columnIndex(name) >= 0; }

const rt::Variant& Recordset::field(const QString& name) const {
    checkOpen();
    const int i = columnIndex(name);
    if (i < 0) itemNotFound();
    return field(i);
}

const rt::Variant& Recordset::field(int index) const {
    checkCurrent();
    const RowRef row = rows()[size_t(pos_)];
    // Both bounds are checked because a short row may hold fewer values than the columns, and a
    // padded row may hold more.
    if (index < 0 || size_t(index) >= row.size() || index >= fieldCount()) itemNotFound();
    return row[size_t(index)];
}

RecordsetPtr Recordset::chapter(const QString& name) const {
    checkCurrent();
    for (int i = 0; i < chapterNames_.size(); ++i)
        if (chapterNames_[i].compare(name, Qt::CaseInsensitive) == 0) return chapters_[size_t(pos_)][size_t(i)];
    return nullptr;
}

Recordset::Rows::operator std::vector<Row>() const {
    std::vector<Row> copy;
    copy.reserve(size());
    for (const RowRef row : *this) copy.emplace_back(row.begin(), row.end());
    return copy;
}

void Recordset::checkOpen() const {
    if (!open_)
        throw rt::Error(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

void Recordset::checkCurrent() const {
    checkOpen();
    if (pos_ < 0 || pos_ >= long(rowCount()))
        throw rt::Error(adErrNoCurrentRecord,
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                                       "operation requires a current record."));
}

}  // namespace data
