#pragma once

#include "db/TDmod.h"
#include "gatrova/engine/Selection.h"

#include <QDialog>

#include <array>

class QListWidget;

// "Organizasyon Listesi Filitreleme": six tick lists of codes.
class TfOrganizasyonFilitre : public QDialog {
public:
    explicit TfOrganizasyonFilitre(TDmod& dm, QWidget* parent = nullptr);

    gatrova::OrgFilter filter() const; // the ticked codes
    QListWidget* list(gatrova::OrgList which) const { return lists[which]; }

    // Opens the window; on "Tamam" with anything ticked replaces the stored filter.
    static void Edit(TDmod& dm, QWidget* parent, gatrova::OrgFilter& stored);

private:
    std::array<QListWidget*, gatrova::kOrgListCount> lists{};
};
