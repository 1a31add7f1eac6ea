// What the two data sheets share: a window of fixed size with a pager of two
// pages, "Informations" (the catalogue header) and "Fiche" (the device), a
// bottom bar with "Fermer", a hidden grid whose row 1 receives the device
// record, and the walk that fills the "Fiche" page from that row: every
// control whose Tag is a column number shows that column's cell. The main
// window's settings store keeps each sheet's position and state.
//
// The controls stand for display-only controls: nothing on either page
// takes the focus, a click or a key; each label is its control's buddy.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/FormStorage.h"
#include "catalog/Records.h"
#include "grid/USpread7.h"

namespace trev {

class TMainModel;

// What the sheets take from the main window. The main window fills it in
// when it is created; tests fill it in themselves.
struct TFenetrePrincipale {
    // The main window's state: the manufacturer lists of both sides and the
    // pager styler. None: no file name, and the design colours.
    const TMainModel* Modele = nullptr;
    // The window the sheets stay in front of; none: windows of their own.
    QWidget* Fenetre = nullptr;
    // The resolution the main window is laid out for.
    int Dpi = 96;
    // A designed face at a pixel size, bold or not, as the main window
    // draws it; unset: the face itself.
    std::function<QFont(const QString& face, int pixelSize, bool gras)> Police;
    // The store of a sheet's placement: the main window's settings store
    // under the subkey `sousCle`. Unset: the placement is not kept.
    std::function<std::unique_ptr<IStockage>(const std::string& sousCle)> Stockage;
    // Where the sheets stood in this run, by the subkey of their placement:
    // each sheet hidden or freed leaves its place here. A new sheet of that
    // name shows exactly there, wherever it is; the placement stored at an
    // earlier run, and the first sheet of a name, are moved in so as to
    // show whole (another screen or scale may have come since).
    std::map<std::string, QPoint> Places;
};
TFenetrePrincipale& FenetrePrincipale();

// The pager: its tabs above the active page, in the pager styler's colours.
// Every change of the active page, the program's too, raises
// currentChanged.
class TAdvOfficePager : public QTabWidget {
public:
    explicit TAdvOfficePager(QWidget* parent = nullptr);
    // The height of the tabs (TabSettings.Height).
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int height);
    void SetColors(const QColor& page, const QColor& tab, const QColor& text, const QColor& border);

private:
    int tabHeight_ = 26;
};

// A list box whose items carry check marks.
class TListeCochee : public QListWidget {
public:
    using QListWidget::QListWidget;
};

class TFiche : public QDialog {
public:
    ~TFiche() override;

    // ---- Components -------------------------------------------------------
    TAdvOfficePager* PageControl1;
    QWidget* tbInfos;
    QWidget* tbData;
    QWidget* Panel3;
    QFrame* Bevel1;
    QLabel* lbTitreConstr;
    QLineEdit* dxEFabriq;
    QLineEdit* dxCodeCTM;
    QLineEdit* dxEConstr;
    QLineEdit* dxEFormat;
    QLineEdit* dxEPays;
    QLineEdit* dxENorme;
    QLineEdit* dxEAnnee;
    QLineEdit* dxECreate;
    QLineEdit* dxEMaj;
    QWidget* Panel10;
    QLabel* stNom;
    QWidget* Panel4;
    QPushButton* bOK;
    // The placement (position and state) of the window, under the subkey
    // named after it.
    TFormStorage FormPlacement1;

    // The catalogue header shown.
    TEnteteFichier Entete{};

    // ---- Handlers ---------------------------------------------------------
    void FormShow();
    // "Fiche" made active: the record into row 1 of the hidden grid, then
    // the page filled from that row. "Informations" made active: nothing.
    void PageControl1Change();
    // Closes the sheet: a modeless one is hidden, a modal one ends its loop.
    void bOKClick();
    // The window's size fixed (the user cannot change it) and centred on
    // the screen.
    void AjusteTaille();

    // The "Informations" page from the header and the catalogue file name.
    void RemplitInformations(const TEnteteFichier& entete, const std::string& fichier);
    // The file name of the entry selected in the main window's manufacturer
    // list of a side, with the extension `ext`; empty without an entry.
    static std::string FichierConstructeur(bool amont, const char* ext);

    // The components in the order the form creates them, and the column
    // number a component shows (0: none).
    const std::vector<QWidget*>& Composants() const { return composants_; }
    static int Tag(const QWidget* w);

protected:
    // `nom` names the window, `sousCle` the subkey of its placement; the
    // client area is designed `largeur` by `hauteur` pixels, the hidden
    // grid takes the columns `colonnes`, and `formats` names the resource
    // of the catalogue formats' names.
    TFiche(const char* nom, const char* caption, int largeur, int hauteur, std::span<const TColumnDef> colonnes,
           const char* formats, std::string sousCle);

    // A design length at the main window's resolution.
    int E(int v) const;
    // A designed face at a design pixel size, bold or not.
    QFont Police(const char* face, int pixelSize, bool gras = false) const;

    // The part of FormCreate that both sheets share: the window's colour,
    // "Informations" active, the tab height at the resolution. The sheets
    // give their code columns their lists in between.
    void FormCreateCouleurEtPage();
    void FormCreateOnglets();
    // Every control of both pages named for screen readers by its label
    // (a name given beforehand stays), its hint as description.
    void NommeControles();

    // ---- Building the "Fiche" page ---------------------------------------
    // Every component is registered with its Tag, in creation order.
    QLabel* Label(QWidget* parent, const char* texte);
    QGroupBox* Groupe(const char* nom, const char* titre, int x, int y, int w, int h);
    QLineEdit* Edit(QWidget* parent, const char* nom, int tag, bool droite = true);
    QListWidget* Liste(QWidget* parent, const char* nom, int tag, int lignes);
    TListeCochee* ListeCochee(QWidget* parent, const char* nom, int tag, std::initializer_list<const char*> items);
    QCheckBox* Case(QWidget* parent, const char* nom, int tag, const char* texte);
    // Rows under each other in `parent`, from (x, y) to `droite` (pixels at
    // the resolution): a label column as wide as its longest text, then the
    // control. Each row moves y down.
    struct TRangees {
        TFiche& fiche;
        QWidget* parent;
        int x, y, largeurLabel, droite;
        QLineEdit* Edit(const char* nom, int tag, const char* label, bool aDroite = true);
        QCheckBox* Case(const char* nom, int tag, const char* texte);
        // A control of the given height beside its label, or under it on
        // the whole width.
        void Place(QLabel* label, QWidget* w, int hauteur);
        void Sous(QLabel* label, QWidget* w, int hauteur);
        // The label of the last row.
        QLabel* dernierLabel = nullptr;
    };
    TRangees Rangees(QWidget* parent, int x, int y, int droite, std::initializer_list<const char*> labels);
    // The width the longest of these texts takes in a widget's font.
    static int LargeurTextes(const QWidget* w, std::initializer_list<const char*> textes);
    // A list's height for all its rows, without scroll bar.
    static int HauteurListe(const QListWidget* l);
    // A check box's text broken into lines, so that the box fits `largeur`
    // pixels.
    static void CoupeTexte(QCheckBox* c, int largeur);

    // ---- Filling the "Fiche" page ----------------------------------------
    // The title: cells 2, 3 and 4 joined by one blank each. Then every
    // component whose Tag lies between `premierTag` and the grid's column
    // count (at most 255) shows column Tag by the column's type.
    void Parcourt(int premierTag);
    // The text of a text edit of a code column.
    virtual std::string TexteCode(int col) = 0;
    // A list box of a float column (a list of values), or nothing.
    virtual void RemplitListe(QListWidget* liste, int col) = 0;
    // The unit after a float or integer value.
    virtual const char* UniteFlottant(int col) const = 0;
    virtual const char* UniteEntier(int col) const = 0;
    // The items of a list box: `format` with its numbers filled in from the
    // values of `n` columns from `col` (each below 0 taken as 0), then each
    // of the `retraits` removed from the whole text, ignoring case.
    void ValeursListe(QListWidget* liste, const std::string& format, int col, int n,
                      std::initializer_list<const char*> retraits);

    // The face of a list box, or of the title, made smaller when its widest
    // text would not show whole at the designed size (the page's face, the
    // title's face).
    static void AjusteListe(QListWidget* liste);
    void AjusteTitre();

    // Writes the record into row 1 and fills the page.
    virtual void TransfereEtRemplit() = 0;

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

    TFSpread7* grille_ = nullptr;

private:
    void CreeInformations();
    void SauvePlacement();

    std::vector<QWidget*> composants_;
    int labels_ = 0;
    const char* formats_;
    std::string sousCle_;
    int largeur_, hauteur_;
    bool premierAffichage_ = true;
    bool aSauver_ = false;
};

}  // namespace trev
