// The switch sheet "Fiche Interrupteur": the catalogue header on
// "Informations", and on "Fiche" the downstream switch's characteristics
// read back from row 1 of its hidden grid spInter (the record's first 61
// fields). One sheet at a time.
#pragma once

#include <cstdint>

#include "sheets/Fiche.h"

namespace trev {

class TFInterrupteur : public TFiche {
public:
    TFInterrupteur();
    // FInterrupteur no longer holds the sheet.
    ~TFInterrupteur() override;

    void FormCreate();
    // Fills the "Fiche" page from row 1 of the hidden grid.
    void RemplitFiche();

    TInterrupteurRec Appareil{};

    TFSpread7* spInter;
    QLineEdit* edTechno;
    QLineEdit* edCalibreBloc;
    QGroupBox* GroupBox1;
    QLineEdit* edCalMaxNe;
    QLineEdit* edCalMinAM;
    QLineEdit* edCalMinG;
    QLineEdit* edTaille;
    QCheckBox* ckFusParal;
    QGroupBox* gpThermique;
    QLineEdit* edCalibre;
    QListWidget* lsCalibres;
    QGroupBox* gbDDR;
    QLineEdit* edDDR;
    QLineEdit* edIrMinDR;
    QLineEdit* edIrmaxDR;
    QLineEdit* edTempoMinDR;
    QLineEdit* edTempoMaxDR;
    TListeCochee* ckCoupure;
    QCheckBox* cxCheckBox1;
    QLineEdit* edPoles;
    QLineEdit* edTmax;
    QLineEdit* edTRef;
    QLineEdit* edPU;
    QLineEdit* edTU;
    QGroupBox* GroupBox2;
    QListWidget* liPdF;
    QListWidget* liIcw;
    QGroupBox* GroupBox6;
    QLineEdit* edCoord;
    QLineEdit* edSel;
    QLineEdit* edRenf;
    QLineEdit* edDec;
    QLineEdit* edI2t;
    QLineEdit* edIp;

protected:
    std::string TexteCode(int col) override;
    void RemplitListe(QListWidget* liste, int col) override;
    const char* UniteFlottant(int col) const override;
    const char* UniteEntier(int col) const override;
    void TransfereEtRemplit() override;

private:
    void CreeFiche();
};

// The switch sheet, or null.
extern TFInterrupteur* FInterrupteur;

// Creates the switch sheet into FInterrupteur with copies of the record and
// the header, and fills its "Informations" page (the downstream catalogue);
// the caller frees the previous sheet first and shows the new one.
// `TypeIndex` and `NormeIndex` are not used. Always true.
bool CreeFicheInterrupteur(std::uint8_t TypeIndex, std::uint8_t NormeIndex, const TInterrupteurRec& Rec,
                           const TEnteteFichier& Entete);

}  // namespace trev
