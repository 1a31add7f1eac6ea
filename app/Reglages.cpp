// The main window's stored settings, its database directory edit, its
// pop-up menu and its appearance styles, on the model.
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/MainModel.h"
#include "common/FormatSettings.h"
#include "common/ResStrings.h"
#include "common/TextCore.h"
#include "common/UInfosFiles.h"

namespace trev {

namespace {

bool EstRepertoire(const std::string& path) {
    // The error_code overload makes a missing or unreadable path give false instead of throwing,
    // and the empty check skips the call altogether.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

bool MarqueurPresent(const std::string& dir) {
    // Tries the names in kMarqueursBase order and stops at the first one that gives a non-empty
    // result.
    for (const char* m : kMarqueursBase)
        if (!FindFileIgnoringCase(dir, m).empty()) return true;
    return false;
}

void TElementMenu::Click() {
    // The toggle comes before OnClick so the handler reads the new state. For example,
    // Bullesdaide1Click copies Checked into ShowHint after the flip.
    if (AutoCheck) Checked = !Checked;
    if (OnClick) OnClick();
}

// ---- Set-up ---------------------------------------------------------------------

void TMainModel::InitialiseMenu() {
    // Sets only the name, caption and handler; any other flags are set after each call.
    auto item = [](TElementMenu& e, std::string nom, std::string caption, std::function<void()> onClick) {
        e.Nom = std::move(nom);
        e.Caption = std::move(caption);
        e.OnClick = std::move(onClick);
    };
    item(Apropos1, "Apropos1", "A propos ...", [this] { Apropos1Click(); });
    // This item has no handler because it only holds the style items. N1's "-" caption makes it a
    // separator.
    item(Apparence1, "Apparence1", "Apparence", nullptr);
    item(Bullesdaide1, "Bullesdaide1", "Bulles d'aide", [this] { Bullesdaide1Click(); });
    // The item starts checked and toggles itself. Its state is stored as "Bullesdaide1.Checked"
    // and copied into ShowHint once the restore is done.
    Bullesdaide1.AutoCheck = true;
    Bullesdaide1.Checked = true;
    item(Afficherunefichematriel1, "Afficherunefichematriel1", "Afficher une fiche matériel",
         [this] { Afficherunefichematriel1Click(); });
    Afficherunefichematriel1.RadioItem = true;
    Afficherunefichematriel1.Checked = true;
    Afficherunefichematriel1.Hint = "Permet l'affichage d'une seule fiche matériel à la fois";
    item(Afficherdeuxfichesmatriel1, "Afficherdeuxfichesmatriel1", "Afficher deux fiches matériel",
         [this] { Afficherdeuxfichesmatriel1Click(); });
    Afficherdeuxfichesmatriel1.RadioItem = true;
    Afficherdeuxfichesmatriel1.Hint = "Permet l'affichage des fiches matériel amont et aval simultanément";
    item(N1, "N1", "-", nullptr);
    item(Quitter1, "Quitter1", "Quitter", [this] { Quitter1Click(); });
    Quitter1.Default = true;

    // Style items check themselves through AutoCheck when clicked, while ChoisitStyle unchecks the
    // item of the previous style.
    auto style = [&](TElementMenu& e, const char* nom, const char* caption, int ordinal,
                     std::function<void()> onClick) {
        item(e, nom, caption, std::move(onClick));
        e.AutoCheck = true;
        e.Style = ordinal;
    };
    style(Office2003Blue1, "Office2003Blue1", "Office2003 Blue", tsOffice2003Blue, [this] { Office2003Blue1Click(); });
    style(Office2003Classic1, "Office2003Classic1", "Office2003 Classic", tsOffice2003Classic,
          [this] { Office2003Classic1Click(); });
    style(Office2003Olive1, "Office2003Olive1", "Office2003 Olive", tsOffice2003Olive,
          [this] { Office2003Olive1Click(); });
    style(Office2003Silver1, "Office2003Silver1", "Office2003 Silver", tsOffice2003Silver,
          [this] { Office2003Silver1Click(); });
    style(Office2007Luna1, "Office2007Luna1", "Office2007 Luna", tsOffice2007Luna, [this] { Office2007Luna1Click(); });
    style(Office2007Obsidian1, "Office2007Obsidian1", "Office2007 Obsidian", tsOffice2007Obsidian,
          [this] { Office2007Obsidian1Click(); });
    style(Office2007Silver1, "Office2007Silver1", "Office2007 Silver", tsOffice2007Silver,
          [this] { Office2007Silver1Click(); });
    style(Whidbey1, "Whidbey1", "Whidbey", tsWhidbey, [this] { Whidbey1Click(); });
    style(WindowsXP1, "WindowsXP1", "Windows XP", tsWindowsXP, [this] { WindowsXP1Click(); });

    // The design style, and the colours that go with it.
    JvLabel1.Caption = "Amont";
    JvLabel2.Caption = "Aval";
    // ChangeStyleFormulaire must fill AdvSmoothPanel1 from the palette before the next two lines
    // copy its colours into the labels, the window and the switch.
    ChangeStyleFormulaire(kStyleConception);
    AdvMenuOfficeStyler1.Style = kStyleConception;
    JvLabel1.Couleur = JvLabel2.Couleur = AdvSmoothPanel1.DebutLegende;
    Color = IInstColor = AdvSmoothPanel1.Remplissage;
}

void TMainModel::InitialiseStockage() {
    // The accessors capture the list by reference, so they read and write the model's member list
    // whenever the storage saves or restores, not when they are built.
    auto index = [](TListe<>& l) {
        return std::pair<std::function<TValeur()>, std::function<void(const TValeur&)>>(
            [&l] { return TValeur(static_cast<int32_t>(l.ItemIndex())); },
            [&l](const TValeur& v) { l.SetItemIndex(std::get<int32_t>(v)); });
    };
    auto prop = [&](const char* nom, auto accesseurs) {
        FormStorage1.StoredProps.push_back({nom, accesseurs.first, accesseurs.second});
    };
    // The entries are pushed in this order, which is the order FormStorage1 keeps them in.
    prop("CmbxTypeAmont.ItemIndex", index(CmbxTypeAmont));
    prop("CmbxTypeAval.ItemIndex", index(CmbxTypeAval));
    // The setter expects a bool in the value; std::get throws std::bad_variant_access for any
    // other alternative.
    FormStorage1.StoredProps.push_back({"IInst.StateOn", [this] { return TValeur(IInst.StateOn); },
                                        [this](const TValeur& v) { IInst.SetStateOn(std::get<bool>(v)); }});
    prop("CmbxNormeAmont.ItemIndex", index(CmbxNormeAmont));
    prop("CmbxNormeAval.ItemIndex", index(CmbxNormeAval));
    FormStorage1.StoredProps.push_back({"Bullesdaide1.Checked", [this] { return TValeur(Bullesdaide1.Checked); },
                                        [this](const TValeur& v) { Bullesdaide1.Checked = std::get<bool>(v); }});

    using H = void (TMainModel::*)(TValeurStockee&);
    // Valeur starts equal to Defaut, so a value that is never read keeps its default. A null
    // handler leaves that hook unset, and each set one calls the member through this.
    auto valeur = [this](const char* nom, TValeur defaut, H restore, H save) {
        TValeurStockee v;
        v.Nom = nom;
        v.Defaut = defaut;
        v.Valeur = defaut;
        if (restore) v.OnRestore = [this, restore](TValeurStockee& x) { (this->*restore)(x); };
        if (save) v.OnSave = [this, save](TValeurStockee& x) { (this->*save)(x); };
        FormStorage1.StoredValues.push_back(std::move(v));
    };
    const std::string vide;
    valeur("CmbxConstructeur_Name", vide, &TMainModel::ConstructeurRestore, &TMainModel::ConstructeurSave);
    // The rating is stored as text, and CalibreAmontRestore parses the "0" default to 0.0.
    valeur("CmbxCalibreAmont_Value", std::string("0"), &TMainModel::CalibreAmontRestore,
           &TMainModel::CalibreAmontSave);
    valeur("CmbxRefAmont_ItemIndex", int32_t{-1}, &TMainModel::RefAmontRestore, &TMainModel::RefAmontSave);
    valeur("CmbxConstructeurAval_Name", vide, &TMainModel::ConstructeurAvalRestore,
           &TMainModel::ConstructeurAvalSave);
    valeur("CmbxCalibreAval_Value", std::string("0"), &TMainModel::CalibreAvalRestore, &TMainModel::CalibreAvalSave);
    valeur("CmbxRefAval_ItemIndex", int32_t{-1}, &TMainModel::RefAvalRestore, &TMainModel::RefAvalSave);
    valeur("DataBase", vide, &TMainModel::BaseRestore, &TMainModel::BaseSave);
    // There is no save handler, so OnSave stays unset for Limite_Cal.
    valeur("Limite_Cal", 0.0, &TMainModel::LimiteRestore, nullptr);
    valeur("SelectedFunction", int32_t{0}, &TMainModel::SelectedFunctionRestore, &TMainModel::SelectedFunctionSave);
    valeur("Apparence_Index", int32_t{0}, &TMainModel::ApparenceRestore, &TMainModel::ApparenceSave);
    valeur("FicheModale", true, &TMainModel::FormStorage1FicheModaleRestore, &TMainModel::FormStorage1FicheModaleSave);
    valeur("CmbxRefAmont_Value", vide, &TMainModel::CmbxRefAmont_ValueRestore, &TMainModel::CmbxRefAmont_ValueSave);
    valeur("CmbxRefAval_Value", vide, &TMainModel::CmbxRefAval_ValueRestore, &TMainModel::CmbxRefAVal_ValueSave);

    // The storage runs this hook once the values have been restored, which is where the directory
    // scan and the reload begin.
    FormStorage1.OnRestorePlacement = [this] { FormStorage1RestorePlacement(); };
}

// ---- Stored values --------------------------------------------------------------

void TMainModel::ConstructeurRestore(TValeurStockee& v) { ConstructeurAmont = TexteDe(v.Valeur); }

void TMainModel::ConstructeurSave(TValeurStockee& v) {
    // An empty manufacturer leaves the stored name as it was rather than erasing it.
    if (!ConstructeurAmont.empty()) v.Valeur = ConstructeurAmont;
}

// A stored rating: a number with "." as decimal separator; 0 otherwise.
void TMainModel::CalibreAmontRestore(TValeurStockee& v) {
    double f = 0;
    // For example, "16.5" gives 16.5, but "16,5" fails with the "." separator and gives 0.0.
    CalibreAmont = TryStrToFloatSep(TexteDe(v.Valeur), ".", f) ? f : 0.0;
}

// The rating is always written with ".", whatever the locale, so CalibreAmontRestore reads back
// the same number: 16.5 is stored as "16.5".
void TMainModel::CalibreAmontSave(TValeurStockee& v) { v.Valeur = FloatToStrSep(CalibreAmont, "."); }

void TMainModel::RefAmontRestore(TValeurStockee& v) {
    int32_t i = 0;
    // A value that is not an integer leaves IndexRefAmont unchanged.
    if (EntierDe(v.Valeur, i)) IndexRefAmont = i;
}

void TMainModel::RefAmontSave(TValeurStockee& v) { v.Valeur = IndexRefAmont; }

void TMainModel::ConstructeurAvalRestore(TValeurStockee& v) { ConstructeurAval = TexteDe(v.Valeur); }

void TMainModel::ConstructeurAvalSave(TValeurStockee& v) {
    if (!ConstructeurAval.empty()) v.Valeur = ConstructeurAval;
}

void TMainModel::CalibreAvalRestore(TValeurStockee& v) {
    double f = 0;
    CalibreAval = TryStrToFloatSep(TexteDe(v.Valeur), ".", f) ? f : 0.0;
}

void TMainModel::CalibreAvalSave(TValeurStockee& v) { v.Valeur = FloatToStrSep(CalibreAval, "."); }

void TMainModel::RefAvalRestore(TValeurStockee& v) {
    int32_t i = 0;
    if (EntierDe(v.Valeur, i)) IndexRefAval = i;
}

void TMainModel::RefAvalSave(TValeurStockee& v) { v.Valeur = IndexRefAval; }

// The stored directory serves when the command line gave none; a "/B"
// directory locks the edit for the whole run.
void TMainModel::BaseRestore(TValeurStockee& v) {
    // Without "/B", the stored directory is used. With "/B /data/" naming an existing directory,
    // the edit is disabled and made read-only. A "/B" path that is not a directory changes
    // neither.
    if (Params.BaseDonnees.empty()) {
        Params.BaseDonnees = TexteDe(v.Valeur);
    } else if (EstRepertoire(Params.BaseDonnees)) {
        JvDirectoryEdit1.Enabled = false;
        JvDirectoryEdit1.ReadOnly = true;
    }
}

void TMainModel::BaseSave(TValeurStockee& v) {
    if (!Base.empty()) v.Valeur = Base;
}

// "/LC" first, then the stored ceiling; without either, no ceiling. A
// stored ceiling that is no finite number of at least 0 counts as none (it
// is still written back as it was read).
void TMainModel::LimiteRestore(TValeurStockee& v) {
    // A nonzero "/LC" value wins, and the stored value is read only when it is 0. A stored "-5" or
    // an infinite value is rejected.
    if (Params.LimiteCalibre == 0) {
        double f = 0;
        if (FlottantDe(v.Valeur, f) && std::isfinite(f) && f >= 0) Params.LimiteCalibre = f;
    }
    // After this line LimiteCalibre is never 0; 2147483647 is the largest int32 value.
    if (Params.LimiteCalibre == 0) Params.LimiteCalibre = 2147483647;
}

void TMainModel::SelectedFunctionRestore(TValeurStockee& v) {
    int32_t code = 0;
    if (EntierDe(v.Valeur, code)) CodeFonction = code;
    // The spinner is placed even when the value is unreadable, and then it uses the current
    // CodeFonction.
    PlaceSpinner();
}

void TMainModel::SelectedFunctionSave(TValeurStockee& v) { v.Valeur = CodeFonction; }

void TMainModel::ApparenceRestore(TValeurStockee& v) {
    int32_t style = 0;
    // Falls back to the default ordinal 0 when the stored value is not an integer.
    if (!EntierDe(v.Valeur, style)) EntierDe(v.Defaut, style);
    ChangeStyleFormulaire(style);
    // The custom style and unknown ordinals have no item, so nothing is checked.
    if (TElementMenu* e = ElementStyle(style)) e->Checked = true;
    // Must follow ChangeStyleFormulaire so that the new panel colours are the ones copied.
    AppliqueCouleurs();
}

void TMainModel::ApparenceSave(TValeurStockee& v) { v.Valeur = static_cast<int32_t>(AdvFormStyler1.Style); }

void TMainModel::FormStorage1FicheModaleRestore(TValeurStockee& v) {
    bool une = true;
    // Falls back to the default, true, when the stored value is not a boolean.
    if (!BooleenDe(v.Valeur, une)) BooleenDe(v.Defaut, une);
    FicheModale = une;
    CocheFiches(une);
}

void TMainModel::FormStorage1FicheModaleSave(TValeurStockee& v) { v.Valeur = FicheModale; }

void TMainModel::CmbxRefAmont_ValueRestore(TValeurStockee& v) { TexteRefAmont = TexteDe(v.Valeur); }

void TMainModel::CmbxRefAmont_ValueSave(TValeurStockee& v) { v.Valeur = TexteRefAmont; }

void TMainModel::CmbxRefAval_ValueRestore(TValeurStockee& v) { TexteRefAval = TexteDe(v.Valeur); }

void TMainModel::CmbxRefAVal_ValueSave(TValeurStockee& v) { v.Valeur = TexteRefAval; }

// Order: help bubbles, the switch's state, Init, then the reload of both sides. Pret is set only
// after the reload.
void TMainModel::FormStorage1RestorePlacement() {
    ShowHint = Bullesdaide1.Checked;
    AfficheEtatIInst();
    Init();
    RechargeTout();
    Pret = true;
}

// ---- Database directory ---------------------------------------------------------

void TMainModel::DEdtRepEnter(TControle /*sender*/) { JvDirectoryEdit1.Text = Params.BaseDonnees; }

void TMainModel::JvDirectoryEdit1BeforeDialog(TControle /*sender*/, std::string& name, bool& /*action*/) {
    // The dialog opens on the directory currently in use, and name is passed in and back out.
    JvDirectoryEdit1.Text = Params.BaseDonnees;
    name = JvDirectoryEdit1.Text;
}

void TMainModel::JvDirectoryEdit1AfterDialog(TControle /*sender*/, std::string& name, bool& /*action*/) {
    // Adds the separator that MarqueurPresent and the comparison with Params.BaseDonnees expect:
    // "/data/db" becomes "/data/db/".
    if (!name.empty() && name.back() != '/') name += '/';
    // An unchanged directory causes no rescan.
    if (name == Params.BaseDonnees) return;
    if (name.empty() || !MarqueurPresent(name)) {
        if (MessageErreurRepertoire)
            MessageErreurRepertoire(Remplit(ResStr("SRepertoireInvalide"), {name, ResStr("SFichiersConstructeurs")}));
        // After the refusal, name goes back to the directory in use so the edit shows it again.
        name = Base;
        return;
    }
    JvDirectoryEdit1.Text = name;
    // The edit, the parameters and Base are all updated before Init and RechargeTout rescan and
    // reload both sides.
    Params.BaseDonnees = name;
    Base = name;
    Init();
    RechargeTout();
}

void TMainModel::DEdtRepExit(TControle sender) {
    // Text that still matches the directory in use does nothing. Otherwise it goes through the
    // same checks as a dialog choice, and the result is written back, shortened by the hook when
    // one is set.
    if (SameTextLocale(JvDirectoryEdit1.Text, Base)) return;
    std::string name = JvDirectoryEdit1.Text;
    bool action = true;
    JvDirectoryEdit1AfterDialog(sender, name, action);
    JvDirectoryEdit1.Text = name;
    if (ShortenPathHook) JvDirectoryEdit1.Text = ShortenPathHook(JvDirectoryEdit1.Text);
}

// ---- Menu and appearance --------------------------------------------------------

std::vector<TElementMenu*> TMainModel::ElementsMenu() {
    return {&Apropos1, &Apparence1, &Bullesdaide1, &Afficherunefichematriel1, &Afficherdeuxfichesmatriel1, &N1,
            &Quitter1};
}

// Listed in menu order, and ElementStyle searches them in that order.
std::array<TElementMenu*, 9> TMainModel::ElementsApparence() {
    return {&Office2003Blue1,     &Office2003Classic1, &Office2003Olive1, &Office2003Silver1, &Office2007Luna1,
            &Office2007Obsidian1, &Office2007Silver1,  &Whidbey1,         &WindowsXP1};
}

// Returns the first item with that ordinal, or null when none has it.
TElementMenu* TMainModel::ElementStyle(int ordinal) {
    for (TElementMenu* e : ElementsApparence())
        if (e->Style == ordinal) return e;
    return nullptr;
}

void TMainModel::ChangeStyleFormulaire(int n) {
    // The style is set even without a palette, and then all the colours keep their earlier values.
    // The pager takes page, band, caption and border colours in its field order.
    AdvFormStyler1.Style = n;
    if (const TPaletteStyle* p = PaletteStyle(n)) {
        AdvSmoothPanel1.Remplissage = p->Remplissage;
        AdvSmoothPanel1.DebutLegende = p->Legende;
        AdvOfficePagerOfficeStyler1 = {p->Page, p->Bande, p->Legende, p->MenuBordure};
    }
}

void TMainModel::DecocheApparence() {
    // Must run before the style changes, because it looks up the item of the current style.
    if (TElementMenu* e = ElementStyle(AdvFormStyler1.Style)) e->Checked = false;
}

void TMainModel::AppliqueCouleurs() {
    JvLabel1.Couleur = AdvSmoothPanel1.DebutLegende;
    JvLabel2.Couleur = AdvSmoothPanel1.DebutLegende;
    Color = AdvSmoothPanel1.Remplissage;
    // The menu styler follows the form styler.
    AdvMenuOfficeStyler1.Style = AdvFormStyler1.Style;
    IInstColor = AdvSmoothPanel1.Remplissage;
}

void TMainModel::ChoisitStyle(int ordinal) {
    // By the time this runs, the clicked item has already checked itself through AutoCheck.
    DecocheApparence();
    ChangeStyleFormulaire(ordinal);
    AppliqueCouleurs();
}

void TMainModel::Office2003Blue1Click() { ChoisitStyle(tsOffice2003Blue); }
void TMainModel::Office2003Classic1Click() { ChoisitStyle(tsOffice2003Classic); }
void TMainModel::Office2003Olive1Click() { ChoisitStyle(tsOffice2003Olive); }
void TMainModel::Office2003Silver1Click() { ChoisitStyle(tsOffice2003Silver); }
void TMainModel::Office2007Luna1Click() { ChoisitStyle(tsOffice2007Luna); }
void TMainModel::Office2007Obsidian1Click() { ChoisitStyle(tsOffice2007Obsidian); }
void TMainModel::Office2007Silver1Click() { ChoisitStyle(tsOffice2007Silver); }
void TMainModel::Whidbey1Click() { ChoisitStyle(tsWhidbey); }
void TMainModel::WindowsXP1Click() { ChoisitStyle(tsWindowsXP); }

// Runs after TElementMenu::Click, so it reads the toggled state.
void TMainModel::Bullesdaide1Click() { ShowHint = Bullesdaide1.Checked; }

void TMainModel::CocheFiches(bool une) {
    Afficherunefichematriel1.Checked = une;
    Afficherdeuxfichesmatriel1.Checked = !une;
}

void TMainModel::Afficherunefichematriel1Click() {
    FicheModale = true;
    // Switching to one sheet frees the breaker sheets that exist.
    if (LibereFichesDisjoncteur) LibereFichesDisjoncteur();
    CocheFiches(true);
}

void TMainModel::Afficherdeuxfichesmatriel1Click() {
    // Switching to two sheets leaves any open sheet as it is.
    FicheModale = false;
    CocheFiches(false);
}

void TMainModel::Apropos1Click() {
    // When the hook is unset, the click does nothing.
    if (AfficheAPropos) AfficheAPropos();
}

void TMainModel::Quitter1Click() {
    if (TermineApplication) TermineApplication();
}

}  // namespace trev
