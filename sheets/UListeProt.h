// The circuit-breaker sheet "Fiche Disjoncteur": the catalogue header on
// "Informations", and on "Fiche" the breaker's characteristics read back
// from row 1 of its hidden grid FSpread32 (the record's first 137 fields),
// with their units and code texts. One upstream and one downstream sheet
// at a time.
#pragma once

#include <cstdint>

#include "sheets/Fiche.h"

namespace trev {

class TFDisjoncteur : public TFiche {
public:
    // `amont`: the upstream side's sheet (each side keeps its own
    // placement).
    explicit TFDisjoncteur(bool amont = true);
    // The side's variable no longer holds the sheet.
    ~TFDisjoncteur() override;

    void FormCreate();
    // Fills the "Fiche" page from row 1 of the hidden grid.
    void RemplitFiche();

    // The breaker shown (the record binding may bring a value outside its
    // column's bounds back within them).
    TDisjoncteurRec Appareil{};

    TFSpread7* FSpread32;
    QLineEdit* edTechno;
    QLineEdit* edCalibreBloc;
    QLineEdit* edDeclencheur;
    QGroupBox* gpThermique;
    QLineEdit* edCalibre;
    QLineEdit* edIrthMin;
    QListWidget* lsCalibres;
    QLineEdit* cxTextEdit3;
    QLineEdit* cxTextEdit2;
    QLineEdit* dxKSurclCC;
    QGroupBox* GroupBox2;
    QLineEdit* edDecl;
    QLineEdit* edReglMag;
    QLineEdit* edIrmMin;
    QLineEdit* edIrmMax;
    QLineEdit* edUR;
    QLineEdit* edTol;
    QLineEdit* edTf;
    QLineEdit* edTempoMinCC;
    QLineEdit* edTempMaxCC;
    QCheckBox* ckI2tOnOff;
    QLineEdit* dxIinstMin;
    QLineEdit* dxIinstMax;
    QLineEdit* dxEdit8;
    QLineEdit* dxEdit9;
    QCheckBox* ckOnOffable;
    QCheckBox* ckSelectif;
    QLineEdit* cxTextEdit1;
    QCheckBox* cxCheckBox2;
    QGroupBox* gbDDR;
    TListeCochee* lkDDR;
    QLineEdit* edIrMinDR;
    QLineEdit* edIrmaxDR;
    QLineEdit* edTempoMinDR;
    QLineEdit* edTempoMaxDR;
    QGroupBox* GroupBox5;
    TListeCochee* lkPoles;
    QCheckBox* cksurCC;
    QGroupBox* GroupBox3;
    QListWidget* liIcu;
    QListWidget* liPdF;
    QListWidget* liIcuIT;
    TListeCochee* lkApt1P;
    QGroupBox* GroupBox6;
    QLineEdit* edCoord;
    QLineEdit* edSel;
    QLineEdit* edRenf;
    QLineEdit* edDec;
    QLineEdit* edI2t;
    QLineEdit* edIp;
    QLineEdit* dxEdit1;
    QLineEdit* dxEdit3;
    QGroupBox* GroupBox1;
    QLineEdit* dxEditLRI;
    QLineEdit* cxEditLRIFin;
    QLineEdit* dxEditLRT;
    QLineEdit* dxEditIsd;
    QLineEdit* cxEditIsdFin;
    QLineEdit* dxEditTsd;
    QLineEdit* cxEditLI;
    QLineEdit* cxEditDDRI;
    QLineEdit* cxEditDDRT;
    QCheckBox* cxCheckBox3;
    QCheckBox* cxCheckBox4;
    QLineEdit* EditRangePU;
    QLineEdit* EditRangeTU;

protected:
    std::string TexteCode(int col) override;
    void RemplitListe(QListWidget* liste, int col) override;
    const char* UniteFlottant(int col) const override;
    const char* UniteEntier(int col) const override;
    void TransfereEtRemplit() override;

private:
    void CreeFiche();
};

// The upstream and the downstream breaker sheets, or null.
extern TFDisjoncteur* FDisjoncteurAmont;
extern TFDisjoncteur* FDisjoncteurAval;

// Creates the sheet of a side's breaker into FDisjoncteurAmont (`Amont`)
// or FDisjoncteurAval, with copies of the record and the header, and fills
// its "Informations" page; the caller frees the side's previous sheet first
// and shows the new one. `TypeIndex` and `NormeIndex` are the side's type
// and standard positions. Always true.
bool CreeFicheDisjoncteur(std::uint8_t TypeIndex, std::uint8_t NormeIndex, const TDisjoncteurRec& Rec,
                          const TEnteteFichier& Entete, bool Amont);

}  // namespace trev
