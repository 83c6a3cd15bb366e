// The program's language and look: Qt's own texts in Japanese, the program icon on every window,
// group captions on their frame line, message box buttons without icons.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QDialog>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionGroupBox>
#include <QTranslator>
#include <QtTest>
#include <memory>

#include "gui/common/DesktopStyle.h"
#include "gui/common/QtMessageSink.h"
#include "gui/common/QtTranslations.h"
#include "gui/common/UiFont.h"
#include "platform/SystemLook.h"
#include "gui/main/Application.h"
#include "gui/run/ResultForm.h"
#include "platform/MessageSink.h"
#include "platform/Sjis.h"
#include "tests/support/TestSupport.h"

using namespace norven;

namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// A style whose dialog buttons carry icons, as on desktops whose theme asks for them.
class IconButtonsStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QStyleOptionGroupBox GroupBoxOption(const QGroupBox& box) {
  QStyleOptionGroupBox option;
  option.initFrom(&box);
  option.text = box.title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.textAlignment = Qt::AlignLeft;
  option.lineWidth = 1;
  return option;
}

}  // namespace

class DesktopLookTest : public QObject {
  Q_OBJECT

 private slots:
  void qtTextsFollowTheLocaleWithJapaneseAsFallback_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("undo");
    QTest::newRow("C locale") << QLocale::c() << "qtbase_ja" << T("元に戻す(&U)");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "qtbase_ja"
                              << T("元に戻す(&U)");
    // Linux has every translation of Qt; the Windows program ships the Japanese one only.
    if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
      QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "qtbase_de"
                              << T("&Rückgängig");
    else
      QTest::newRow("German, shipped without: Japanese")
          << QLocale(QLocale::German, QLocale::Germany) << "qtbase_ja" << T("元に戻す(&U)");
    QTest::newRow("no translation of Qt: Japanese")
        << QLocale(QLocale::Swahili, QLocale::Kenya) << "qtbase_ja" << T("元に戻す(&U)");
  }

  void qtTextsFollowTheLocaleWithJapaneseAsFallback() {
    QFETCH(QLocale, locale);
    QFETCH(QString, file);
    QFETCH(QString, undo);
    std::unique_ptr<QTranslator> translator(InstallQtTranslations(*qApp, locale));
    QVERIFY2(translator != nullptr, "qt6-translations-l10n is not installed");
    QCOMPARE(QFileInfo(translator->filePath()).completeBaseName(), file);
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), undo);
  }

  void setUpGivesJapaneseQtTextsIconAndStyle() {
    SetUpApplication(*qApp, QLocale::c());
    // The browse dialog's and the edit boxes' own texts.
    QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Name"), T("名前"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"), T("すべてを選択"));
    // The program icon on every window, at the sizes title bars and task lists use.
    QVERIFY(!QApplication::windowIcon().isNull());
    for (int size : {16, 32, 48})
      QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(size, size)));
    test::RecordingSink sink;
    TResultForm results(sink);
    QCOMPARE(results.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    const auto* style = dynamic_cast<DesktopStyle*>(QApplication::style());
    QVERIFY(style != nullptr);
    // On Windows the native style, which needs its plugin beside the program.
    const std::string native = NativeWidgetStyle();
    if (!native.empty())
      QCOMPARE(style->baseStyle()->name().toLower(), QString::fromStdString(native));
  }

  void groupCaptionsSitOnTheFrameLine() {
    DesktopStyle style;
    QGroupBox box(T("進捗状況"));
    box.setStyle(&style);
    box.resize(400, 56);
    const QStyleOptionGroupBox option = GroupBoxOption(box);
    const QRect caption =
        style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    const QRect frame =
        style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
    QVERIFY(!caption.isEmpty());
    QCOMPARE(frame.top(), caption.center().y());
    QVERIFY2(caption.left() >= frame.left() + 6, "the caption is indented from the frame's corner");

    // Drawn: the frame line runs left of the caption and stops at it.
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(box.palette().color(QPalette::Window));
    box.render(&image);
    const QRgb background = box.palette().color(QPalette::Window).rgb();
    QVERIFY(image.pixel(caption.left() - 4, frame.top()) != background);
    QVERIFY(image.pixel(caption.right() + 4, frame.top()) != background);
    const int lineBelow = frame.top() + 6;
    QCOMPARE(image.pixel(box.width() / 2, lineBelow), background);
  }

  void messageBoxButtonsHaveNoIcons() {
    // A platform that asks for icons on dialog buttons.
    QApplication::setStyle(new IconButtonsStyle);
    auto withIcons = MakeMessageBox(nullptr, Sjis("続けますか？"), Sjis("確認"), 0x24);
    QVERIFY2(!withIcons->button(QMessageBox::Yes)->icon().isNull(), "the platform's icons");

    QApplication::setStyle(new DesktopStyle(new IconButtonsStyle));
    for (unsigned flags : {0x24u, 0x10u, 0x40u}) {
      auto box = MakeMessageBox(nullptr, Sjis("テキスト"), Sjis("確認"), flags);
      for (QAbstractButton* button : box->buttons()) QVERIFY(button->icon().isNull());
    }
  }

  // Names with characters beyond the IPA fonts (𠮷, U+20BB7, is common) are drawn with a real
  // glyph from a fallback font, never a box: every glyph of the laid-out text is one its font has.
  void charactersBeyondTheUiFontHaveGlyphs() {
    for (const QString& text : {T("𠮷田 髙橋"), T("𡈽屋"), T("東京都千代田区")}) {
      QTextLayout layout(text, UiFont(12));
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      int glyphs = 0;
      for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 index : run.glyphIndexes()) {
          QVERIFY2(index != 0, qPrintable(text + T(" in ") + run.rawFont().familyName()));
          ++glyphs;
        }
      }
      QVERIFY(glyphs >= text.toUcs4().size() - 1);  // the blank may have none
    }
  }

  // Return and Enter press the focused button once, in a main window as in a dialog (where Qt
  // presses auto-default buttons itself); Space still does; a disabled button not. In a main
  // window Shift+Return is left alone (a dialog's auto-default button takes it, as Qt has it).
  void enterPressesTheFocusedButton() {
    SetUpApplication(*qApp, QLocale::c());
    SetUpApplication(*qApp, QLocale::c());  // installed once: one press per key, not two
    QMainWindow window;
    auto* button = new QPushButton(T("実行"));
    window.setCentralWidget(button);
    QDialog dialog;
    auto* dialogButton = new QPushButton(T("キャンセル"), &dialog);
    dialogButton->setAutoDefault(true);
    for (QPushButton* b : {button, dialogButton}) {
      QWidget* top = b->window();
      top->show();
      QApplication::setActiveWindow(top);
      QVERIFY(QTest::qWaitForWindowActive(top));
      b->setFocus();
      QVERIFY(b->hasFocus());
      QSignalSpy clicked(b, &QPushButton::clicked);
      QTest::keyClick(b, Qt::Key_Return);
      QCOMPARE(clicked.count(), 1);
      QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
      QCOMPARE(clicked.count(), 2);
      QTest::keyClick(b, Qt::Key_Space);
      QCOMPARE(clicked.count(), 3);
      if (b == button) {
        QTest::keyClick(b, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(clicked.count(), 3);
      }
      b->setEnabled(false);
      QTest::keyClick(b, Qt::Key_Return);
      QCOMPARE(clicked.count(), 3);
      top->hide();
    }
  }
};

QTEST_MAIN(DesktopLookTest)
#include "DesktopLookTest.moc"
