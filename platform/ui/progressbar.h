#pragma once
// A progress bar that shows how far a long task has come, without a percentage text.
#include <QProgressBar>

namespace ui {

// A progress bar (min, max, value; no percentage text).
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int min() const { return minimum(); }
    int max() const { return maximum(); }
    void setMin(int value) { setMinimum(value); }
    void setMax(int value) { setMaximum(value); }
};

}  // namespace ui
