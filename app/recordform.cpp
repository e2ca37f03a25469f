// The shared behaviour of the record forms.
#include "app/recordform.h"

#include "app/forms.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/system.h"
#include "platform/ui/units.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <cstring>

namespace app {

QString controlText(const QWidget* field) {
    if (auto* list = qobject_cast<const ui::ComboBox*>(field)) return list->text();
    if (auto* notes = qobject_cast<const ui::RichTextBox*>(field)) return notes->text();
    if (auto* box = qobject_cast<const QLineEdit*>(field)) return box->text();
    return QString();
}

FieldCheck missing(QWidget* field, const QString& text) {
    QPointer<QWidget> f = field;
    return {[f] { return controlText(f).isEmpty(); }, text, field};
}

bool numberFits(const QString& text, NumberFit fit) {
    switch (fit) {
    case NumberFit::Integer: return rt::fitsInteger(text);
    case NumberFit::Single: return rt::fitsSingle(text);
    case NumberFit::Any: break;
    }
    return rt::isNumeric(text);
}

FieldCheck notNumber(QWidget* field, const QString& text, NumberFit fit) {
    QPointer<QWidget> f = field;
    return {[f, fit] { return !numberFits(controlText(f), fit); }, text, field};
}

FieldCheck notEmptyNorNumber(QWidget* field, const QString& text, NumberFit fit) {
    QPointer<QWidget> f = field;
    return {[f, fit] {
                const QString value = controlText(f);
                return !value.isEmpty() && !numberFits(value, fit);
            },
            text, field};
}

QString shortDateOf(const rt::Variant& value) { return rt::shortDateText(value.toDate()); }

std::function<QString(const rt::Variant&)> formatted(const QString& pattern) {
    return [pattern](const rt::Variant& value) { return rt::format(value, pattern); };
}

namespace {

// A form's button access keys (Alt+S for "&Save") come before the main window's menu
// titles of the same letter ("&Schedules"): while the focus is in a record form, Alt and a
// letter that one of its buttons carries presses that button and opens no menu. Alt and a
// letter that nothing takes types nothing either: it never lands in a field as text.
class ButtonAccessKeys : public QObject {
public:
    static void install() {
        static ButtonAccessKeys* filter = nullptr;
        if (!filter && qApp) {
            filter = new ButtonAccessKeys(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool typing = event->type() == QEvent::KeyPress && ui::isAltCharacter(key) && ui::takesTyping(watched);
        QAbstractButton* button = nullptr;
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && !key->isAutoRepeat())
            button = buttonFor(watched, QKeySequence(key->key() | Qt::AltModifier));
        if (!button) {
            if (typing) event->accept();
            return typing;
        }
        // The override keeps the menu bar from taking the key; the press that follows clicks.
        event->accept();
        if (event->type() == QEvent::KeyPress) rt::tryStep(rt::lcApp, [button] { button->click(); });
        return true;
    }

private:
    using QObject::QObject;

    static QAbstractButton* buttonFor(QObject* watched, const QKeySequence& keys) {
        RecordForm* form = nullptr;
        for (QObject* o = watched; o && !form; o = o->parent()) form = qobject_cast<RecordForm*>(o);
        if (!form || !form->isVisible() || !form->isActiveWindow()) return nullptr;
        QAbstractButton* match = nullptr;
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || !button->isEnabled() || QKeySequence::mnemonic(button->text()) != keys)
                continue;
            // Two buttons with one letter are left to the usual handling.
            if (match) return nullptr;
            match = button;
        }
        return match;
    }
};

}  // namespace

RecordForm::RecordForm(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    ButtonAccessKeys::install();
}

// The program-wide row must not outlive the list it came from.
RecordForm::~RecordForm() {
    for (ui::ListView* list : findChildren<ui::ListView*>()) forgetCurrentRowOf(list);
}

// A record form opened by name has its load run before it shows.
[[maybe_unused]] const bool loadedByName = (forms::setFormLoader([](QWidget* form) {
    if (auto* record = qobject_cast<RecordForm*>(form)) record->runLoad();
}), true);

void RecordForm::runLoad() {
    if (captionAndIcon_) {
        rt::tryStep(rt::lcApp, [this] { setWindowTitle(formCaption()); });
        rt::tryStep(rt::lcApp, [this] { setWindowIcon(ui::loadIcon(programPath(QStringLiteral("images\\quenmark.ico")))); });
    }
    rt::tryStep(rt::lcApp, [] { newPill(); });
    // The notes box of a record form takes no more than the notes column holds.
    rt::tryStep(rt::lcApp, [this] {
        if (rtBox && rtBox->maxLength() == 0) rtBox->setMaxLength(kNotesMaxLength);
    });
    loaded_ = true;
    rt::tryStep(rt::lcApp, [this] { formLoad(); });
    defaultPointer();
}

void RecordForm::unloadForm() {
    if (QMdiSubWindow* sub = forms::childWindowOf(this)) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
        // A child window that refused to close still goes: unloading is not a request.
        if (QPointer<QMdiSubWindow> alive = sub) alive->deleteLater();
    } else {
        setAttribute(Qt::WA_DeleteOnClose);
        close();
    }
}

QString RecordForm::buttonCaption(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Save: return QStringLiteral("&Save");
    case ButtonKind::Clear: return QStringLiteral("&Clear");
    case ButtonKind::Exit: return QStringLiteral("e&Xit");
    case ButtonKind::Delete: return QStringLiteral("&Delete");
    case ButtonKind::Update: return QStringLiteral("&Update");
    }
    return QString();
}

QString RecordForm::buttonName(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Save: return QStringLiteral("cmdSave");
    case ButtonKind::Clear: return QStringLiteral("cmdClear");
    case ButtonKind::Exit: return QStringLiteral("cmdExit");
    case ButtonKind::Delete: return QStringLiteral("cmdDelete");
    case ButtonKind::Update: return QStringLiteral("cmdUpdate");
    }
    return QString();
}

uint32_t RecordForm::buttonColor(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Save: return kSaveGreen;
    case ButtonKind::Clear: return kClearYellow;
    case ButtonKind::Exit: return kExitOrange;
    case ButtonKind::Delete: return kDeleteRed;
    case ButtonKind::Update: return kSaveGreen;
    }
    return kWhite;
}

ui::GraphicalButton* RecordForm::makeButton(ButtonKind kind, QWidget* parent) {
    auto* button = new ui::GraphicalButton(buttonCaption(kind), ui::color(buttonColor(kind)), parent ? parent : this);
    button->setObjectName(buttonName(kind));
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    if (kind == ButtonKind::Exit)
        connect(button, &QPushButton::clicked, this, [this] { rt::tryStep(rt::lcApp, [this] { unloadForm(); }); });
    return button;
}

void RecordForm::colourOnFocus(QWidget* field, ui::Label* label) {
    if (!field || !label) return;
    QPointer<ui::Label> target = label;
    ui::onFocus(field, [target](bool got) {
        rt::tryStep(rt::lcApp, [&] {
            if (!target) return;
            target->setBold(got);
            target->setForeColor(ui::color(got ? kFocusBlue : kBlack));
        });
    });
}

void RecordForm::colourOnFocus(std::initializer_list<std::pair<QWidget*, ui::Label*>> table) {
    for (const auto& [field, label] : table) colourOnFocus(field, label);
}

void RecordForm::addEnterLink(QWidget* from, QWidget* to, EnterKey key) {
    if (!from || !to) return;
    if (key == EnterKey::Auto)
        key = qobject_cast<ui::ComboBox*>(from) ? EnterKey::Swallow : EnterKey::PassThrough;
    const bool swallow = key == EnterKey::Swallow;
    QPointer<QWidget> next = to;
    ui::onKeyPress(from, [next, swallow](int& keyAscii) {
        if (keyAscii != 13) return;
        // As Tab moves it: the next field's text is selected, so typing replaces it.
        rt::tryStep(rt::lcApp, [&] { if (next) next->setFocus(Qt::TabFocusReason); });
        if (swallow) keyAscii = 0;
    });
}

void RecordForm::addEnterChain(std::initializer_list<QWidget*> chain, EnterKey textBoxes) {
    const std::vector<QWidget*> fields(chain);
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        QWidget* from = fields[i];
        EnterKey key = EnterKey::Auto;
        if (qobject_cast<ui::TextBox*>(from)) key = textBoxes;
        addEnterLink(from, fields[i + 1], key);
    }
}

void RecordForm::setTabChain(const std::vector<QWidget*>& chain) {
    QWidget* previous = nullptr;
    for (QWidget* next : chain) {
        if (!next) continue;
        if (previous) setTabOrder(previous, next);
        previous = next;
    }
}

void RecordForm::pairLists(ui::ComboBox* visible, ui::ComboBox* hidden) {
    if (!visible || !hidden) return;
    QPointer<ui::ComboBox> v = visible, h = hidden;
    auto follow = [v, h] {
        rt::tryStep(rt::lcApp, [&] {
            if (v && h) h->setListIndex(v->listIndex());
        });
    };
    connect(visible, &ui::ComboBox::click, this, follow);
    connect(visible, &ui::ComboBox::change, this, follow);
}

int RecordForm::positionOfKey(const ui::ComboBox* visible, const ui::ComboBox* companion, const QString& key,
                              const QString& text) {
    if (!visible || !companion || key.isEmpty()) return -1;
    int found = -1;
    const int count = std::min(visible->listCount(), companion->listCount());
    for (int k = 0; k < count; ++k) {
        if (companion->list(k) != key) continue;
        if (visible->list(k) == text) return k;
        if (found < 0) found = k;
    }
    return found;
}

bool RecordForm::selectByKey(ui::ComboBox* visible, ui::ComboBox* companion, const QString& key,
                             const QString& text) {
    if (!visible || !companion) return false;
    const int at = positionOfKey(visible, companion, key, text);
    // The name stored with the record stays in sight while no entry stands for it.
    rt::tryStep(rt::lcApp, [&] { visible->setPlaceholderText(at < 0 ? text : QString()); });
    rt::tryStep(rt::lcApp, [&] { visible->setListIndex(at); });
    rt::tryStep(rt::lcApp, [&] { companion->setListIndex(at); });
    return at >= 0;
}

void RecordForm::forgetUnlisted(ui::ComboBox* list) {
    if (list) rt::tryStep(rt::lcApp, [&] { list->setPlaceholderText(QString()); });
}

namespace {

// A column's formatter over one fill. Dates and amounts repeat down a column, and making one
// such text costs about as much as reading a whole row, so a value met again gets the text
// made for it the first time (the same formatter on the same value gives the same text). It
// stops remembering when most values turn out to be new.
class ColumnFormat {
public:
    explicit ColumnFormat(const std::function<QString(const rt::Variant&)>& format) : format_(format) {}

    explicit operator bool() const { return bool(format_); }

    QString operator()(const rt::Variant& value) {
        uint64_t key = 0;
        if (!on_ || !keyOf(value, &key)) return format_(value);
        if (const auto it = made_.constFind(key); it != made_.cend()) {
            ++met_;
            return it.value();
        }
        QString text = format_(value);
        if (made_.size() < kMost) made_.insert(key, text);
        // Worth keeping while at least one value in four comes again.
        if (++new_ >= kTrial && new_ > 3 * met_) {
            on_ = false;
            made_.clear();
        }
        return text;
    }

private:
    static constexpr qsizetype kMost = 4096;
    static constexpr int kTrial = 256;

    // The value's kind and bits: equal keys are the same value of the same kind.
    static bool keyOf(const rt::Variant& value, uint64_t* key) {
        double number = 0;
        switch (value.type()) {
        case rt::Variant::Type::Date: number = value.asDate().serial(); break;
        case rt::Variant::Type::Double: number = value.asDouble(); break;
        case rt::Variant::Type::Single: number = double(value.asSingle()); break;
        case rt::Variant::Type::Long: number = double(value.asLong()); break;
        case rt::Variant::Type::Integer: number = double(value.asInteger()); break;
        default: return false;
        }
        uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        *key = bits ^ (uint64_t(value.type()) * 0x9E3779B97F4A7C15ull);
        return true;
    }

    std::function<QString(const rt::Variant&)> format_;
    QHash<uint64_t, QString> made_;
    int met_ = 0, new_ = 0;
    bool on_ = true;
};

}  // namespace

void RecordForm::fillCombos(const std::function<data::RecordsetPtr()>& load, const std::vector<ComboFill>& lists) {
    hourglass();
    rsShared.reset();
    rt::tryStep(rt::lcApp, [&] { rsShared = load(); });
    // Every list's texts are gathered first and put in at once: a sorted list then sorts its
    // items once rather than placing each one in the middle of the others.
    std::vector<QStringList> texts(lists.size());
    if (rsShared && !lists.empty() && lists.front().list) {
        rt::tryStep(rt::lcApp, [&] {
            std::vector<int> columns(lists.size());
            std::vector<ColumnFormat> formats;
            for (size_t i = 0; i < lists.size(); ++i) {
                columns[i] = rsShared->columnIndex(lists[i].field);
                formats.emplace_back(lists[i].format);
            }
            auto textOf = [&](size_t i) {
                // A column the rows lack raises what reading it by name raises.
                const rt::Variant& value = columns[i] >= 0 ? rsShared->field(columns[i]) : rsShared->field(lists[i].field);
                return formats[i] && !value.isNull() && !value.isEmpty() ? formats[i](value) : fieldText(value);
            };
            for (QStringList& list : texts) list.reserve(int(rsShared->recordCount()));
            if (!(rsShared->eof() && rsShared->bof())) rsShared->moveFirst();
            while (!rsShared->eof()) {
                // One item per row in every list, so that item k of each is the same record: a
                // row whose name cannot be read is left out of all of them, a companion's value
                // that cannot be read leaves its item empty.
                QString name;
                if (rt::tryStep(rt::lcApp, [&] { name = textOf(0); })) {
                    texts[0] << name;
                    for (size_t i = 1; i < lists.size(); ++i) {
                        QString text;
                        rt::tryStep(rt::lcApp, [&] { text = textOf(i); });
                        texts[i] << text;
                    }
                }
                rsShared->moveNext();
            }
        });
    }
    ui::ComboBox* lead = lists.empty() ? nullptr : lists.front().list;
    if (lead && !texts[0].isEmpty()) {
        std::vector<int> placed;
        rt::tryStep(rt::lcApp, [&] { placed = lead->addItems(texts[0]); });
        // An unsorted companion of a sorted list takes each item where the sorted list put its own.
        const bool follow = lead->sorted() && placed.size() == size_t(texts[0].size());
        for (size_t i = 1; i < lists.size(); ++i) {
            ui::ComboBox* list = lists[i].list;
            if (!list) continue;
            rt::tryStep(rt::lcApp, [&] {
                if (follow && !list->sorted()) list->insertAt(texts[i], placed);
                else list->addItems(texts[i]);
            });
        }
    }
    CloseSharedRecordset();
    defaultPointer();
}

void RecordForm::fillListView(ui::ListView* list, const std::function<data::RecordsetPtr()>& load,
                              const QString& idField, const std::vector<ListColumn>& subItems) {
    fillRows(list, load, idField, subItems, {});
}

void RecordForm::fillRows(ui::ListView* list, const std::function<data::RecordsetPtr()>& load,
                          const QString& idField, const std::vector<ListColumn>& subItems,
                          const std::function<void(const rt::Error&)>& onError) {
    // Without onError every failing step is passed over; with it the first one stops the fill.
    std::optional<rt::Error> failure;
    // A template, not a std::function: one is made per cell.
    auto attempt = [&](auto&& step) {
        if (!onError) return rt::tryStep(rt::lcApp, step);
        try {
            step();
            return true;
        } catch (const std::exception&) {
            failure = rt::currentError();
        }
        return false;
    };
    hourglass();
    rsShared.reset();
    rt::tryStep(rt::lcApp, [&] { rsShared = load(); });
    if (rsShared && list) {
        // The rows are made whole apart from the list and put into it at once; the columns
        // are looked up once. A column the rows lack raises what reading it by name raises.
        ui::ListView::Batch rows(list);
        std::vector<int> columns;
        std::vector<ColumnFormat> formats;
        int idColumn = -1;
        attempt([&] {
            idColumn = rsShared->columnIndex(idField);
            for (const ListColumn& column : subItems) {
                columns.push_back(rsShared->columnIndex(column.field));
                formats.emplace_back(column.format);
            }
        });
        auto value = [&](int column, const QString& field) -> const rt::Variant& {
            return column >= 0 ? rsShared->field(column) : rsShared->field(field);
        };
        if (!failure) {
            attempt([&] {
                if (!(rsShared->eof() && rsShared->bof())) rsShared->moveFirst();
                while (!rsShared->eof()) {
                    attempt([&] {
                        const QString id = fieldText(value(idColumn, idField));
                        itmCurrent = rows.addItem(id, id);
                        // The row's texts first, then set at once; a cell that cannot be read
                        // stays empty (and with onError ends the fill, the cells after it unset).
                        QStringList texts(qsizetype(subItems.size()));
                        qsizetype made = 0;
                        for (size_t i = 0; i < subItems.size(); ++i) {
                            attempt([&] {
                                const rt::Variant& cell = value(columns[i], subItems[i].field);
                                if (!cell.isNull() && !cell.isEmpty())
                                    texts[qsizetype(i)] = formats[i] ? formats[i](cell) : fieldText(cell);
                            });
                            if (failure) break;
                            made = qsizetype(i) + 1;
                        }
                        itmCurrent->setSubItems(texts.mid(0, made));
                    });
                    if (failure) return;
                    rsShared->moveNext();
                }
            });
        }
        rt::tryStep(rt::lcApp, [&] { rows.add(); });
    }
    CloseSharedRecordset();
    defaultPointer();
    if (failure) onError(*failure);
}

void RecordForm::fillListView(ui::ListView* list, const std::function<data::RecordsetPtr()>& load,
                              const ListViewColumns& columns) {
    fillListView(list, load, columns, {});
}

void RecordForm::fillListView(ui::ListView* list, const std::function<data::RecordsetPtr()>& load,
                              const ListViewColumns& columns, const std::function<void(const rt::Error&)>& onError) {
    std::vector<ListColumn> subItems;
    for (size_t i = 1; i < columns.size(); ++i) subItems.push_back({columns[i].field, columns[i].format});
    fillRows(list, load, columns.empty() ? QString() : columns.front().field, subItems, onError);
}

void RecordForm::forgetCurrentRowOf(ui::ListView* list) {
    // Compared, never read: the row may be gone already.
    if (!itmCurrent || !list) return;
    for (int i = 0; i < list->itemCount(); ++i)
        if (list->item(i) == itmCurrent) {
            itmCurrent = nullptr;
            return;
        }
}

void RecordForm::emptyListView(ui::ListView* list) {
    if (!list) return;
    forgetCurrentRowOf(list);
    list->clear();
}

void RecordForm::addColumns(ui::ListView* list, const ListViewColumns& columns) {
    if (!list) return;
    for (const ListViewColumn& column : columns) list->addColumn(column.title, column.widthTwips, column.alignment);
}

ui::Label* RecordForm::captionLabel(const QString& caption, QWidget* field, QWidget* parent) {
    auto* label = new ui::Label(caption, parent ? parent : this);
    label->setBackColor(ui::color(kTooltipBack));
    label->setBorderFixedSingle(true);
    captionOf(field, label);
    return label;
}

ui::Label* RecordForm::titleLabel(const QString& name, const QString& caption, const QRect& place) {
    auto* label = new ui::Label(caption, this);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(ui::vbCenter);
    label->setBorderFixedSingle(true);
    label->setBackColor(ui::color(kTooltipBack));
    label->setBold(true);
    return label;
}

void RecordForm::captionOf(QWidget* field, ui::Label* label) {
    if (label && field) label->setBuddy(field);
}

void RecordForm::sortOnColumnClick(ui::ListView* list) {
    if (!list) return;
    QPointer<ui::ListView> target = list;
    connect(list, &ui::ListView::columnClick, this, [this, target](int column) {
        if (target) sortByColumn(target, column);
    });
}

void RecordForm::sortByColumn(ui::ListView* list, int column) {
    hourglass();
    rt::tryStep(rt::lcApp, [&] {
        list->setSortOrder(list->sortOrder() == ui::ListView::lvwAscending ? ui::ListView::lvwDescending
                                                                          : ui::ListView::lvwAscending);
    });
    rt::tryStep(rt::lcApp, [&] { list->setSortKey(column); });
    rt::tryStep(rt::lcApp, [&] { list->setSorted(true); });
    // Rows added later must not be placed by this sort.
    rt::tryStep(rt::lcApp, [&] { list->setSorted(false); });
    defaultPointer();
}

std::optional<QString> RecordForm::newRecordId(const QString& prefix,
                                               const std::function<data::RecordsetPtr()>& fetch,
                                               const QString& field) {
    rsShared.reset();
    rt::tryStep(rt::lcApp, [&] { rsShared = fetch(); });
    if (!rsShared) {
        CloseSharedRecordset();
        return std::nullopt;
    }
    double highest = 0;
    rt::tryStep(rt::lcApp, [&] {
        if (!(rsShared->eof() && rsShared->bof())) {
            const rt::Variant& value = rsShared->field(field);
            if (!value.isNull() && !value.isEmpty()) highest = value.toDouble();
        }
    });
    CloseSharedRecordset();
    const long long number = highest != 0 ? static_cast<long long>(highest) + 1 : 1;
    return prefix + QString::number(number);
}

bool RecordForm::runChecks(const std::vector<FieldCheck>& checks) {
    for (const FieldCheck& check : checks) {
        bool failed = false;
        rt::tryStep(rt::lcApp, [&] { failed = check.fails && check.fails(); });
        if (!failed) continue;
        box(check.text, ui::vbCritical);
        rt::tryStep(rt::lcApp, [&] { if (check.focus) check.focus->setFocus(Qt::OtherFocusReason); });
        if (check.selectText)
            rt::tryStep(rt::lcApp, [&] {
                if (auto* text = qobject_cast<QLineEdit*>(check.focus)) text->selectAll();
            });
        if (check.then) rt::tryStep(rt::lcApp, [&] { check.then(); });
        return false;
    }
    return true;
}

void RecordForm::runSave(const std::vector<FieldCheck>& checks, const std::function<bool()>& perform,
                         const ResultBoxes& boxes) {
    rt::tryStep(rt::lcApp, [this] { TrimTextControls(this); });
    if (!runChecks(checks)) return;
    bool ok = false;
    if (!boxes.onError) {
        rt::tryStep(rt::lcApp, [&] { ok = perform && perform(); });
    } else {
        try {
            ok = perform && perform();
        } catch (const std::exception&) {
            defaultPointer();
            boxes.onError(rt::currentError());
            return;
        }
    }
    showResult(ok, boxes);
}

void RecordForm::runSaveSelected(const QString& id, const std::vector<FieldCheck>& checks,
                                 const std::function<bool()>& perform, const ResultBoxes& boxes,
                                 const QString& noSelection) {
    if (recordSelected(id, noSelection)) runSave(checks, perform, boxes);
}

bool RecordForm::recordSelected(const QString& id, const QString& noSelection) {
    // Without a selected record a member would change nothing and still report success.
    if (!id.isEmpty()) return true;
    box(noSelection, ui::vbCritical);
    return false;
}

void RecordForm::runDelete(const QString& id, const std::function<bool(const QString&)>& member,
                           const ResultBoxes& boxes, const QString& noSelection) {
    if (!recordSelected(id, noSelection)) return;
    bool ok = false;
    rt::tryStep(rt::lcApp, [&] { ok = member && member(id); });
    showResult(ok, boxes);
}

void RecordForm::showResult(bool ok, const ResultBoxes& boxes) {
    // Every step after a box runs with this form possibly gone (No unloads it later).
    QPointer<RecordForm> self = this;
    auto run = [&](const std::function<void()>& chosen, void (RecordForm::*fallback)()) {
        rt::tryStep(rt::lcApp, [&] {
            if (chosen) chosen();
            else if (self) (self->*fallback)();
        });
    };
    if (ok) {
        if (boxes.question.isEmpty()) {
            box(boxes.success, ui::vbOKOnly | boxes.singleOkIcon, boxes.successTitle);
            run(boxes.afterOk, &RecordForm::unloadForm);
            return;
        }
        const int32_t answer = box(boxes.success + QStringLiteral("\r\n\r\n") + boxes.question,
                                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, boxes.successTitle);
        if (answer == ui::vbYes) run(boxes.afterYes, &RecordForm::clearForm);
        else run(boxes.afterNo, &RecordForm::unloadForm);
        return;
    }
    const bool deleting = boxes.kind == ResultBoxes::Kind::Delete;
    const int32_t icon = boxes.failureIcon.value_or(deleting ? ui::vbExclamation : ui::vbCritical);
    const QString title = boxes.failureTitle.value_or(deleting ? QString() : kTitleError);
    box(boxes.failure, ui::vbOKOnly | icon, title);
    run(boxes.afterFailure, &RecordForm::clearForm);
}

int32_t RecordForm::box(const QString& prompt, int32_t buttons, const QString& title) {
    defaultPointer();
    return ui::MsgBox(prompt, buttons, title.isEmpty() ? appTitle() : title);
}

void RecordForm::hourglass() {
    rt::tryStep(rt::lcApp, [this] { ui::setPointer(this, ui::vbHourglass); });
}

void RecordForm::defaultPointer() {
    rt::tryStep(rt::lcApp, [this] { ui::setPointer(this, ui::vbDefault); });
}

}  // namespace app
