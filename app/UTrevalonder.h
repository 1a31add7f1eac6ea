// The main window "Association et sélectivité": its widgets, named after
// the components they stand for, over the model that holds its state and
// its handlers. A user's action runs one handler of the model; the window
// then mirrors the model. Changes made by the program run no handler.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/MainModel.h"
#include "app/Widgets.h"

namespace trev {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // `dpi` is the screen's resolution; 0 takes the window's logical
    // resolution.
    explicit TForm1(TParametresDemarrage& params = ParametresDemarrage(), int dpi = 0, QWidget* parent = nullptr);
    ~TForm1() override;

    TMainModel& Model() { return model_; }
    const TMainModel& Model() const { return model_; }

    // The resolution the window is laid out for, and a design value scaled
    // to it.
    int Dpi() const { return dpi_; }
    int Echelle(int v) const;
    // A new glyph, the given one scaled to the resolution (an exact copy at
    // 96 dots per inch).
    QPixmap AdapteGlyphe(const QPixmap& glyph) const;

    // Shows the model in the widgets, without running any handler.
    void Reflete();

    // The settings store: hive number (IndexRacine), key and path inside
    // the key. The first show reads from the hive where "DataBase" was
    // found, then switches to the current user's hive (FormShow).
    int StockageRacine = 1;
    std::string StockageCle;
    std::string StockageChemin;

    // Saves the settings into the store (placement, stored properties,
    // stored values), once per run and only after they were restored; runs
    // when the window is closed, else when it is destroyed. False when the
    // store could not be written: an error box then names the hive file.
    bool SauveReglages();

    // The data-sheet buttons: the upstream one (and the top panel's button)
    // and the downstream one. Each shows the sheet of its side's current
    // device, reusing an open sheet of the same device; one sheet at a time
    // shown modally and freed when it closes, or (two sheets) modeless and
    // kept. The selection cascade runs them again for a visible sheet.
    void BtnCaracAmontClick(TControle sender);
    void BtnCaracAvalClick(TControle sender);

    // Shows the message of an error that ended a handler.
    std::function<void(const std::string&)> MontreErreur;
    // The folder dialog of the directory edit, opened at `name`: true with
    // the folder chosen in `name`, false when cancelled. A dialog limited
    // to directories by default; tests replace it.
    std::function<bool(std::string& name)> ChoisitRepertoire;

    // The pop-up menu and its items by name ("Apropos1", "WindowsXP1", ...).
    QMenu* AdvPopupMenu1;
    QMenu* MenuApparence;
    QAction* Action(const std::string& nom) const;

    // ---- Components -------------------------------------------------------
    TPanneauLisse* AdvSmoothPanel1;
    QLabel* LabRepBD;
    TEditRepertoireWidget* JvDirectoryEdit1;
    QToolButton* JvSpeedButton3;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image4;
    TLabelTitre* AdvSmoothLabel1;
    TPanneauLisse* Panel1;
    TSpinnerFonction* SmoothSpinner;
    TPanneauLisse* Panel2;
    QLabel* Image1;
    TPanneauLisse* dxfGroupBox1;
    TPanneauLisse* JvPanel1;
    TLabelVertical* JvLabel1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QComboBox* Cmbx_Constructeur;
    QComboBox* CmbxNormeAmont;
    QComboBox* CmbxTypeAmont;
    QComboBox* CmbxCalibreAmont;
    QComboBox* CmbxRefAmont;
    QToolButton* JvSpeedButton2;
    QLabel* Label2;
    TInterrupteurBascule* IInst;
    QLabel* Label7;
    TPanneauLisse* dxfGroupBox2;
    TPanneauLisse* AdvSmoothPanel2;
    TLabelVertical* JvLabel2;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QComboBox* Cmbx_ConstructeurAval;
    QComboBox* CmbxNormeAval;
    QComboBox* CmbxTypeAval;
    QComboBox* CmbxCalibreAval;
    QComboBox* CmbxRefAval;
    QToolButton* JvSpeedButton1;
    TPanneauLisse* Panel3;
    QPlainTextEdit* MmResultat;

    // The widget of a control of the model, and back.
    QWidget* Widget(TControle c) const;
    TControle Controle(const QWidget* w) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CreeComposants();
    void Dispose();
    void FormCreate();
    void FormDestroy();
    void PremierAffichage();
    void FormShow();
    void CreeMenu();
    void Connecte();
    void ClicDossier();
    // The style colours on the panels, labels, switch and menu.
    void RefleteStyle();
    void AppliquePlacement(const TPlacement& p);
    // Frees the breaker sheets and the switch sheet that exist.
    void LibereFiches();
    TPlacement Placement() const;
    // Runs a handler, then mirrors the model; an error that ends the handler
    // is shown once the model is mirrored.
    void Execute(const std::function<void()>& handler);
    template <class T>
    void RefleteListe(QComboBox* cb, const TListe<T>& liste, std::uint64_t& revision);

    TMainModel model_;
    int dpi_;
    bool premierAffichage_ = true;
    // The directory edit is the window's focused control (entered, not yet
    // left).
    bool repertoireEntre_ = false;
    std::array<QPixmap, 3> imagesFonction_;
    std::map<const QComboBox*, std::uint64_t> revisions_;
    std::string memo_;
    bool memoReflete_ = false;
    std::map<std::string, QAction*> actions_;
    std::map<QAction*, TElementMenu*> elements_;
    // The style colours last mirrored: form style, menu style, then the
    // colours of the model, packed.
    std::vector<std::uint32_t> styleReflete_;
};

// The main window of the running program.
extern TForm1* Form1;

}  // namespace trev
