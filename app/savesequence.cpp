// The save and delete sequences.
#include "app/savesequence.h"

#include "app/fieldchecks.h"
#include "app/formwindow.h"
#include "app/global.h"

#include <QPointer>
#include <QWidget>

namespace app {

std::optional<QString> newRecordId(const QString& prefix, const std::function<data::RecordsetPtr()>& fetch,
                                   const QString& field) {
    rsShared.reset();
    // If the fetch throws, tryStep passes over it and rsShared stays reset, which yields no value.
    rt::tryStep(rt::lcApp, [&] { rsShared = fetch(); });
    if (!rsShared) {
        CloseSharedRecordset();
        return std::nullopt;
    }
    double highest = 0;
    // If reading the field fails, highest stays 0, and the ID number falls back to 1.
    rt::tryStep(rt::lcApp, [&] {
        if (!(rsShared->eof() && rsShared->bof())) {
            const rt::Variant& value = rsShared->field(field);
            if (!value.isNull() && !value.isEmpty()) highest = value.toDouble();
        }
    });
    CloseSharedRecordset();
    // The number is truncated, then incremented. For example, prefix "M" with a highest value of 7
    // (or 7.9) gives "M8", while an empty recordset, a null field or 0 gives "M1".
    const long long number = highest != 0 ? static_cast<long long>(highest) + 1 : 1;
    return prefix + QString::number(number);
}

SaveSequence::SaveSequence(QWidget* form, FormWindow& window, FieldChecks& checks, std::function<void()> clear)
    : form_(form),
      window_(window),
      checks_(checks),
      clear_(std::move(clear)) {}

void SaveSequence::save(const std::vector<FieldCheck>& checks, const std::function<bool()>& perform,
                        const ResultBoxes& boxes) {
    TrimTextControls(form_);
    // When a check fails, the save stops before perform and shows no result box.
    if (!checks_.run(checks)) return;
    bool ok = false;
    if (!boxes.onError) {
        // Without onError, an exception from perform is passed over and ok stays false, so the
        // failure box follows.
        rt::tryStep(rt::lcApp, [&] { ok = perform && perform(); });
    } else {
        try {
            ok = perform && perform();
        } catch (const std::exception&) {
            // With onError, the pointer is reset and the form's own error box replaces every
            // result box.
            window_.defaultPointer();
            boxes.onError(rt::currentError());
            return;
        }
    }
    showResult(ok, boxes);
}

void SaveSequence::saveSelected(const QString& id, const std::vector<FieldCheck>& checks,
                                const std::function<bool()>& perform, const ResultBoxes& boxes,
                                const QString& noSelection) {
    if (recordSelected(id, noSelection)) save(checks, perform, boxes);
}

bool SaveSequence::recordSelected(const QString& id, const QString& noSelection) {
    // Without a selected record a member would change nothing and still report success.
    if (!id.isEmpty()) return true;
    window_.box(noSelection, ui::vbCritical);
    return false;
}

void SaveSequence::deleteRecord(const QString& id, const std::function<bool(const QString&)>& member,
                                const ResultBoxes& boxes, const QString& noSelection) {
    if (!recordSelected(id, noSelection)) return;
    bool ok = false;
    rt::tryStep(rt::lcApp, [&] { ok = member && member(id); });
    showResult(ok, boxes);
}

void SaveSequence::showResult(bool ok, const ResultBoxes& boxes) {
    // Every step after a box runs with the form possibly gone (No unloads it later), and this
    // sequence with it: what the steps need is taken beforehand.
    QPointer<QWidget> self = form_;
    FormWindow* window = &window_;
    const std::function<void()> clear = clear_;
    // A chosen action always runs, even if the form is gone. Otherwise the default unloads when
    // unload is set, or else clears, and only while the form still exists. So OK and No unload,
    // while Yes and failure clear.
    auto run = [&](const std::function<void()>& chosen, bool unload) {
        rt::tryStep(rt::lcApp, [&] {
            if (chosen) chosen();
            else if (self && unload) window->unload();
            else if (self && clear) clear();
        });
    };
    if (ok) {
        if (boxes.question.isEmpty()) {
            window_.box(boxes.success, ui::vbOKOnly | boxes.singleOkIcon, boxes.successTitle);
            run(boxes.afterOk, true);
            return;
        }
        // No is the default button, so pressing Enter does not pick Yes.
        const int32_t answer = window_.box(boxes.success + QStringLiteral("\r\n\r\n") + boxes.question,
                                           ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, boxes.successTitle);
        run(answer == ui::vbYes ? boxes.afterYes : boxes.afterNo, answer != ui::vbYes);
        return;
    }
    const bool deleting = boxes.kind == ResultBoxes::Kind::Delete;
    // With no overrides, a delete failure shows the exclamation icon and an empty title, and a
    // save failure shows the critical icon with kTitleError.
    const int32_t icon = boxes.failureIcon.value_or(deleting ? ui::vbExclamation : ui::vbCritical);
    const QString title = boxes.failureTitle.value_or(deleting ? QString() : kTitleError);
    window_.box(boxes.failure, ui::vbOKOnly | icon, title);
    run(boxes.afterFailure, false);
}

}  // namespace app
