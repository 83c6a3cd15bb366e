/*
 * Gives a test typed pointers to the controls of five windows: the main, progress, result and
 * option forms and the about box. A test passes a window to Ui, the overload for that window's
 * type builds the matching struct, and its constructor looks up each control by name inside that
 * window. The structs own nothing and don't remember the window, so their pointers may be used
 * only while the window and its controls live. Names such as Label1, Button1 and CheckBox1 recur
 * across windows, so a name means something only together with the window it was looked up in.
 */
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "gui/common/FindControl.h"
#include "gui/dialogs/AboutBox.h"
#include "gui/dialogs/OptionForm.h"
#include "gui/main/MainForm.h"
#include "gui/run/ProgressForm.h"
#include "gui/run/ResultForm.h"

namespace norven {

// Each window's controls, found by object name as a user's tools would see them.
struct MainFormControls {
  // A control needs both a field and an entry here: the fields have no default value, so one left
  // out of this list would hold an indeterminate pointer. Members are initialised in the order
  // they are declared, whatever the order here, so the two lists are kept alike. The lookup's
  // template argument is the field's type, and the string must be the object name exactly.
  explicit MainFormControls(const TMainForm& w)
      : MainMenu1(FindControl<QMenuBar>(w, "MainMenu1")),
        ClientArea(FindControl<QWidget>(w, "ClientArea")),
        ToolBar1(FindControl<QToolBar>(w, "ToolBar1")),
        ToolButton1(FindControl<QToolButton>(w, "ToolButton1")),
        ToolButton2(FindControl<QToolButton>(w, "ToolButton2")),
        Label1(FindControl<QLabel>(w, "Label1")),
        Label2(FindControl<QLabel>(w, "Label2")),
        Edit1(FindControl<QLineEdit>(w, "Edit1")),
        Button1(FindControl<QPushButton>(w, "Button1")),
        CheckBox1(FindControl<QCheckBox>(w, "CheckBox1")),
        GroupBox1(FindControl<QGroupBox>(w, "GroupBox1")),
        CheckBox2(FindControl<QCheckBox>(w, "CheckBox2")),
        CheckBox3(FindControl<QCheckBox>(w, "CheckBox3")),
        Label3(FindControl<QLabel>(w, "Label3")),
        CheckBox4(FindControl<QCheckBox>(w, "CheckBox4")),
        CheckBox5(FindControl<QCheckBox>(w, "CheckBox5")),
        CheckBox6(FindControl<QCheckBox>(w, "CheckBox6")),
        CheckBox7(FindControl<QCheckBox>(w, "CheckBox7")),
        ComboBox1(FindControl<QComboBox>(w, "ComboBox1")),
        ComboBox2(FindControl<QComboBox>(w, "ComboBox2")),
        ComboBox3(FindControl<QComboBox>(w, "ComboBox3")),
        ComboBox4(FindControl<QComboBox>(w, "ComboBox4")),
        ComboBox5(FindControl<QComboBox>(w, "ComboBox5")),
        ComboBox6(FindControl<QComboBox>(w, "ComboBox6")),
        ComboBox7(FindControl<QComboBox>(w, "ComboBox7")),
        OpenDialog1(FindControl<QFileDialog>(w, "OpenDialog1")),
        Timer1(FindControl<QTimer>(w, "Timer1")),
        Continue1(FindControl<QAction>(w, "Continue1")),
        Reset1(FindControl<QAction>(w, "Reset1")),
        File1(FindControl<QMenu>(w, "File1")),
        New1(FindControl<QAction>(w, "New1")),
        Exit1(FindControl<QAction>(w, "Exit1")),
        Work1(FindControl<QMenu>(w, "Work1")),
        Continue1Item(FindControl<QAction>(w, "Continue1Item")),
        Reset1Item(FindControl<QAction>(w, "Reset1Item")),
        Option(FindControl<QAction>(w, "Option")),
        Help1(FindControl<QMenu>(w, "Help1")),
        Manual1(FindControl<QAction>(w, "Manual1")),
        Newest1(FindControl<QAction>(w, "Newest1")),
        MyWebSite1(FindControl<QAction>(w, "MyWebSite1")),
        MyWebSite2(FindControl<QAction>(w, "MyWebSite2")),
        About1(FindControl<QAction>(w, "About1")) {}
  QMenuBar* MainMenu1;
  QWidget* ClientArea;
  QToolBar* ToolBar1;
  QToolButton* ToolButton1;
  QToolButton* ToolButton2;
  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* Edit1;
  QPushButton* Button1;
  QCheckBox* CheckBox1;
  QGroupBox* GroupBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QLabel* Label3;
  QCheckBox* CheckBox4;
  QCheckBox* CheckBox5;
  QCheckBox* CheckBox6;
  QCheckBox* CheckBox7;
  QComboBox* ComboBox1;
  QComboBox* ComboBox2;
  QComboBox* ComboBox3;
  QComboBox* ComboBox4;
  QComboBox* ComboBox5;
  QComboBox* ComboBox6;
  QComboBox* ComboBox7;
  QFileDialog* OpenDialog1;
  // Not a widget, and neither are the actions below, so the lookup has to reach plain QObjects as
  // well.
  QTimer* Timer1;
  QAction* Continue1;
  QAction* Reset1;
  QMenu* File1;
  QAction* New1;
  QAction* Exit1;
  QMenu* Work1;
  // A different object from Continue1, as Reset1Item is from Reset1: the state of one has to be
  // checked apart from that of the other.
  QAction* Continue1Item;
  QAction* Reset1Item;
  QAction* Option;
  QMenu* Help1;
  QAction* Manual1;
  QAction* Newest1;
  QAction* MyWebSite1;
  QAction* MyWebSite2;
  QAction* About1;
};
// Each call repeats all 42 lookups, so a test that touches several controls does better to keep
// the result in a local. The window is taken as const, yet the pointers are to non-const controls,
// so a test can click and type through them. Inline lets several test sources include this header.
inline MainFormControls Ui(const TMainForm& w) { return MainFormControls(w); }

// Holds the pointers found at construction; a control the form creates or replaces later shows up
// only in a newly built struct.
struct ProgressFormControls {
  explicit ProgressFormControls(const TProgressForm& w)
      : Label1(FindControl<QLabel>(w, "Label1")),
        ProgressBar1(FindControl<QProgressBar>(w, "ProgressBar1")),
        Button1(FindControl<QPushButton>(w, "Button1")),
        GroupBox1(FindControl<QGroupBox>(w, "GroupBox1")) {}
  QLabel* Label1;
  QProgressBar* ProgressBar1;
  QPushButton* Button1;
  QGroupBox* GroupBox1;
};
// Chosen by the static type of the argument: a window held as a plain QWidget reference matches
// none of the overloads and does not compile.
inline ProgressFormControls Ui(const TProgressForm& w) { return ProgressFormControls(w); }

struct ResultFormControls {
  explicit ResultFormControls(const TResultForm& w)
      : Label1(FindControl<QLabel>(w, "Label1")),
        StringGrid1(FindControl<QTableView>(w, "StringGrid1")),
        Label2(FindControl<QLabel>(w, "Label2")),
        Label3(FindControl<QLabel>(w, "Label3")),
        Label4(FindControl<QLabel>(w, "Label4")),
        GroupBox1(FindControl<QGroupBox>(w, "GroupBox1")),
        ComboBox1(FindControl<QComboBox>(w, "ComboBox1")),
        Button1(FindControl<QPushButton>(w, "Button1")),
        Button2(FindControl<QPushButton>(w, "Button2")) {}
  QLabel* Label1;
  // A QTableView holds no cells of its own, so a test reads their text through the view's model.
  QTableView* StringGrid1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QGroupBox* GroupBox1;
  QComboBox* ComboBox1;
  QPushButton* Button1;
  QPushButton* Button2;
};
// Copying the returned struct copies pointers only, so both copies act on the same controls.
inline ResultFormControls Ui(const TResultForm& w) { return ResultFormControls(w); }

// CheckBox1 and CheckBox2 here are not the main form's controls of those names; only the form
// passed in tells them apart.
struct OptionFormControls {
  explicit OptionFormControls(const TOptionForm& w)
      : GroupBox1(FindControl<QGroupBox>(w, "GroupBox1")),
        RadioButton1(FindControl<QRadioButton>(w, "RadioButton1")),
        RadioButton2(FindControl<QRadioButton>(w, "RadioButton2")),
        RadioButton3(FindControl<QRadioButton>(w, "RadioButton3")),
        CheckBox1(FindControl<QCheckBox>(w, "CheckBox1")),
        CheckBox2(FindControl<QCheckBox>(w, "CheckBox2")),
        Button1(FindControl<QPushButton>(w, "Button1")),
        Button2(FindControl<QPushButton>(w, "Button2")) {}
  QGroupBox* GroupBox1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QCheckBox* CheckBox1;  // business codes
  QCheckBox* CheckBox2;  // tolerant match
  QPushButton* Button1;
  QPushButton* Button2;
};
inline OptionFormControls Ui(const TOptionForm& w) { return OptionFormControls(w); }

struct AboutBoxControls {
  explicit AboutBoxControls(const TAboutBox& w)
      : Panel1(FindControl<QFrame>(w, "Panel1")),
        ProgramIcon(FindControl<QLabel>(w, "ProgramIcon")),
        ProductName1(FindControl<QLabel>(w, "ProductName1")),
        ProductName2(FindControl<QLabel>(w, "ProductName2")),
        Version(FindControl<QLabel>(w, "Version")),
        DataBase(FindControl<QLabel>(w, "DataBase")),
        Copyright(FindControl<QLabel>(w, "Copyright")),
        OKButton(FindControl<QPushButton>(w, "OKButton")) {}
  QFrame* Panel1;
  // A QLabel, so a picture in it is read with pixmap() and not as a window icon.
  QLabel* ProgramIcon;
  QLabel* ProductName1;
  QLabel* ProductName2;
  QLabel* Version;
  QLabel* DataBase;
  QLabel* Copyright;
  QPushButton* OKButton;
};
// The struct constructors are explicit, so a window never turns into a set of controls silently;
// it takes a call such as this one.
inline AboutBoxControls Ui(const TAboutBox& w) { return AboutBoxControls(w); }

}  // namespace norven
