#pragma once
// A static, read-only set of rows held wholly on the caller's side.
// It stays readable after its connection has been closed.
#include "platform/runtime/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace data {

class Recordset;
// A reference to a recordset; null means "no recordset".
using RecordsetPtr = std::shared_ptr<Recordset>;

// ADO's numbers for misuse of a recordset.
enum RecordsetError : int32_t {
    adErrItemNotFound = 3265,  // no column of that name
    adErrNoCurrentRecord = 3021,
    adErrObjectClosed = 3704,
};

class Recordset {
    struct Table;

public:
    // A row as a caller builds one.
    using Row = std::vector<rt::Variant>;

    // A row as the recordset holds it: its values in column order.
    class RowRef {
    public:
        RowRef(const rt::Variant* values, size_t size) : values_(values), size_(size) {}
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const rt::Variant& operator[](size_t i) const { return values_[i]; }
        const rt::Variant* begin() const { return values_; }
        const rt::Variant* end() const { return values_ + size_; }

    private:
        const rt::Variant* values_;
        size_t size_;
    };

    // The rows in their order, for code that walks them all (reports, benchmarks).
    class Rows {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = RowRef;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = RowRef;
            iterator(const Rows* rows, size_t i) : rows_(rows), i_(i) {}
            RowRef operator*() const { return (*rows_)[i_]; }
            iterator& operator++() {
                ++i_;
                return *this;
            }
            iterator operator++(int) {
                iterator was = *this;
                ++i_;
                return was;
            }
            bool operator==(const iterator& other) const { return i_ == other.i_; }
            bool operator!=(const iterator& other) const { return i_ != other.i_; }

        private:
            const Rows* rows_;
            size_t i_;
        };

        Rows(const Table* table, const std::vector<uint32_t>* picks) : table_(table), picks_(picks) {}
        size_t size() const;
        bool empty() const { return size() == 0; }
        RowRef operator[](size_t i) const;
        RowRef front() const { return (*this)[0]; }
        RowRef back() const { return (*this)[size() - 1]; }
        iterator begin() const { return iterator(this, 0); }
        iterator end() const { return iterator(this, size()); }
        // A copy of the rows, as a caller builds them.
        operator std::vector<Row>() const;

    private:
        const Table* table_;
        const std::vector<uint32_t>* picks_;  // null: every row of the table
    };

    // Collects a result's values row after row, in blocks of a bounded size: a big result
    // is neither copied as it grows nor held in one huge block.
    class Builder {
    public:
        explicit Builder(QStringList columns);
        // The next value of the row being filled, as many to a row as there are columns.
        void add(rt::Variant value);
        RecordsetPtr finish();  // throws when the last row is not whole

    private:
        std::shared_ptr<Table> table_;
    };

    Recordset(QStringList columns, std::vector<Row> rows);
    static RecordsetPtr create(QStringList columns, std::vector<Row> rows);
    // Some rows of a recordset, by their positions in it and in the order given, as a
    // recordset of their own that shares them with it (and its columns and their index):
    // a chapter of a shaped result. Positions past its rows are refused.
    static RecordsetPtr viewOf(const Recordset& of, std::vector<uint32_t> positions);

    // Shaped (hierarchical) results: each row holds one child recordset per chapter column.
    void setChapters(QStringList names, std::vector<std::vector<RecordsetPtr>> perRow);

    bool isOpen() const { return open_; }
    void close();  // throws 3704 when already closed

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();  // throws 3021 past the end
    long recordCount() const { return long(rowCount()); }
    long absolutePosition() const { return pos_; }  // 0-based; recordCount() at the end

    int fieldCount() const;
    const QStringList& fieldNames() const;
    // The current row's value in the named column, the name matched without regard to case.
    // Throws 3265 for an unknown name, 3021 when there is no current row, 3704 when closed.
    const rt::Variant& field(const QString& name) const;
    const rt::Variant& field(int index) const;
    bool hasField(const QString& name) const;

    // The current row's child recordset of a chapter column (shaped results).
    RecordsetPtr chapter(const QString& name) const;
    const QStringList& chapterNames() const { return chapterNames_; }

    // Direct access for code that walks all rows (reports, benchmarks).
    Rows rows() const { return Rows(table_.get(), picked_ ? &picks_ : nullptr); }
    int columnIndex(const QString& name) const;  // -1 when absent

private:
    Recordset(std::shared_ptr<const Table> table, std::vector<uint32_t> picks, bool picked);
    size_t rowCount() const;
    void checkOpen() const;
    void checkCurrent() const;

    std::shared_ptr<const Table> table_;
    std::vector<uint32_t> picks_;  // a view's rows: positions in the table
    bool picked_ = false;
    QStringList chapterNames_;
    std::vector<std::vector<RecordsetPtr>> chapters_;
    long pos_ = 0;
    bool open_ = true;
};

// The columns, their index and the values of a recordset, shared by the views of it.
struct Recordset::Table {
    Table(QStringList names, size_t valuesPerRow);
    QStringList columns;
    QHash<QString, int> index;  // lower-case name -> column
    size_t width;               // values held per row
    // Row after row, 2^shift rows to a block.
    unsigned shift = 0;
    std::vector<std::vector<rt::Variant>> blocks;
    size_t valueCount = 0;
    std::vector<uint32_t> sizes;  // each row's own size where rows differ; empty: all `width`

    void add(rt::Variant&& value);
    size_t rowCount() const { return width ? valueCount / width : sizes.size(); }
    RowRef row(size_t r) const {
        const rt::Variant* start =
            width ? blocks[r >> shift].data() + (r & ((size_t(1) << shift) - 1)) * width : nullptr;
        return RowRef(start, sizes.empty() ? width : size_t(sizes[r]));
    }
};

inline int Recordset::fieldCount() const { return int(table_->columns.size()); }
inline const QStringList& Recordset::fieldNames() const { return table_->columns; }

inline size_t Recordset::Rows::size() const { return picks_ ? picks_->size() : table_->rowCount(); }
inline Recordset::RowRef Recordset::Rows::operator[](size_t i) const {
    return table_->row(picks_ ? size_t((*picks_)[i]) : i);
}

}  // namespace data
