#pragma once
// The owner profile form opened from the Utilities menu.
#include "app/frame/frmAddOwner.h"

class frmUpdateOwner : public OwnerForm {
    Q_OBJECT
public:
    explicit frmUpdateOwner(QWidget* parent = nullptr);

    // Fills the boxes from the owner row.
    void LoadOwnerFields();

protected:
    void formLoad() override;
    QStringList ownerArray() const override;
    bool callMember(const QStringList& fields) override;
    void afterSaved() override;
};
