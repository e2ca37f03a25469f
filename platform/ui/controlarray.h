#pragma once
// A control array: controls of one kind addressed by index (txtBox[0]); indexes
// may leave gaps. The array does not own its controls (their parent does).
#include "platform/runtime/error.h"

#include <QObject>
#include <QString>
#include <map>

namespace ui {

template <class T>
class ControlArray {
public:
    // Adds (or replaces) the control at an index; returns it.
    T* add(int index, T* control) {
        items_[index] = control;
        return control;
    }

    // The control at an index; error 340 when there is none.
    T* operator[](int index) const {
        auto it = items_.find(index);
        if (it == items_.end())
            throw rt::Error(rt::errNoSuchControl,
                            QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        return it->second;
    }
    T* at(int index) const { return (*this)[index]; }
    bool contains(int index) const { return items_.count(index) != 0; }
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    int lBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int uBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }

    // The index of a control of the array (the Index argument of a shared handler), -1 if absent.
    int indexOf(const QObject* control) const {
        for (const auto& [index, item] : items_)
            if (item == control) return index;
        return -1;
    }

    // Iteration in index order over (index, control) pairs.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::map<int, T*> items_;
};

}  // namespace ui
