// The window for a learner's own version of one page's register-level listing: an editor that
// starts with a copy of the listing, "Rechnen" (F5) to run it on the numbers of the page's fields,
// its results beside the high-level values with "gleich" or "anders", the error line, the page's
// step panel on the own version, the page's repairs as buttons, and .asm files. The work is in
// ownversion/ownversion.h; a run goes off the window's thread, so that a long one can be cancelled.
// It follows the main window's zoom and takes the zoom keys itself; Escape, Ctrl+W and its
// "Schließen" button close it, asking first when the text is not saved; "Handbuch …" (Ctrl+F1)
// asks for the handbook.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/stoptoken.h"
#include "ownversion/ownversion.h"
#include "pages/page.h"

struct ListingFile;
class FocusFrame;
class ListingEditor;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
class StepPanel;
class Zoom;

class OwnVersionWindow : public QWidget
{
    Q_OBJECT

public:
    using FieldTexts = std::function<std::vector<std::string>()>;

    // `fieldTexts` gives the texts of the page's fields as they stand, in the descriptor's order.
    OwnVersionWindow(const tavelin::pages::Page &page, FieldTexts fieldTexts,
                     const QFont &listingFont, QWidget *parent);
    ~OwnVersionWindow() override;

    void calculate();
    void cancel();
    bool running() const { return worker_ != nullptr || runningHere_; }
    // Back to the page's listing; undoable in the editor.
    void reset();
    // `text` in the editor instead of what it holds (from a link); undoable in the editor.
    void takeText(const QString &text);
    // A note on the window's step panel, as the page's panel tells one.
    void tell(const QString &note);
    // A failure says why in a message box and changes nothing.
    bool openFile(const QString &path);
    bool saveFile(const QString &path);
    ListingEditor *editor() const { return editor_; }
    // The main window's zoom, which this window takes on; its own zoom keys go from there.
    void followZoom(int percent);

signals:
    // "Handbuch …" or Ctrl+F1: the main window shows its handbook.
    void handbookWanted();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildEditorColumn();
    QWidget *buildResultColumn();
    QPushButton *addButton(const QString &name, const QString &text, const QString &toolTip);
    void addKeys();
    void replaceText(const QString &text);
    void updateSuggestions();
    void applySuggestion(const tavelin::teaching::Repair &repair);
    void finished(const tavelin::ownVersion::Outcome &run);
    void showResults(const tavelin::ownVersion::Outcome &run);
    void setRunning(bool on);
    bool openListing(const ListingFile &file);
    void openChosenFile();
    void saveChosenFile();
#if defined(Q_OS_WASM)
    void copyLink();
#endif
    void textEdited();
    bool unsaved() const;

    const tavelin::pages::Page &page_;
    FieldTexts fieldTexts_;
    ListingEditor *editor_ = nullptr;
    QPushButton *calculate_ = nullptr, *cancel_ = nullptr, *reset_ = nullptr;
    QPushButton *open_ = nullptr, *save_ = nullptr, *close_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QLabel *numbers_ = nullptr, *error_ = nullptr, *notes_ = nullptr, *suggestionNote_ = nullptr;
    QTableWidget *results_ = nullptr;
    std::vector<std::pair<const tavelin::teaching::Repair *, QPushButton *>> suggestions_;
    StepPanel *panel_ = nullptr;
    QThread *worker_ = nullptr;
    bool runningHere_ = false; // a run on the window's thread, where there are no others
    std::stop_source stop_;
    QString
        savedText_; // what needs no saving: the page's listing, or the file last read or written
    Zoom *zoom_ = nullptr; // made when the window is first shown, where the desktop put it
    FocusFrame *focusFrame_ = nullptr;
    int zoomPercent_ = 100; // the main window's
};
