// `make texts`: the text catalogue, the window's texts included, as one Markdown file.
#include <QApplication>

#include <fstream>
#include <iostream>

#include "tavelin2.h"
#include "textcatalogue.h"
#include "windowtexts.h"

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: tavelin2_texts FILE.md\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the window is read, never shown on a screen
    QApplication app(argc, argv);
    TForm1 form;
    std::vector<tavelin::texts::Text> texts = tavelin::texts::logicTexts();
    const std::vector<tavelin::texts::Text> window = windowtexts::windowTexts(form);
    texts.insert(texts.end(), window.begin(), window.end());
    std::ofstream out(argv[1]);
    out << tavelin::texts::markdown(texts);
    if (!out)
        return 1;
    std::cout << argv[1] << ": " << texts.size() << " texts\n";
    return 0;
}
