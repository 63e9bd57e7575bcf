// The worksheets' texts as one list, and filling in their gaps.
#include "worksheets/worksheettexts.h"

#include <array>

namespace tavelin::worksheet::texts
{

// Walks the pattern once from left to right and writes only to `out`, so text that came from a
// value is never scanned for placeholders. With sheetOfSheets and the values "2" and "5", "Blatt
// %1 von %2" becomes "Blatt 2 von 5". A placeholder may occur several times or out of order, since
// each one picks its value by number. The views in `values` need to stay valid only during the
// call, because the returned string holds its own copy.
std::string fill(const Text &text, std::initializer_list<std::string_view> values)
{
    std::string out;
    const std::string_view pattern = text.text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Just one character after the '%' is read, so "%12" means value 1 followed by a plain
        // "2". The length test comes first, so a '%' at the very end never reads past the pattern.
        // 0 serves as "no placeholder here", which is why numbering starts at 1.
        const std::size_t number =
            pattern[i] == '%' && i + 1 < pattern.size() ? std::size_t(pattern[i + 1] - '0') : 0;
        // The cast to an unsigned type lets this upper bound also reject characters that sort
        // before '0': for "% " the difference is -16, which wraps to a huge number. A number
        // beyond the values given fails as well, so "%3" with two values stays in the result as
        // "%3" and no element outside the list is read.
        if (number >= 1 && number <= values.size()) {
            // Placeholders count from 1 and the list from 0: "%1" takes element 0.
            out += values.begin()[number - 1];
            // Steps over the digit; the loop's own increment has only the '%' to pass. Without
            // this, "%1" would leave a stray "1" after its value.
            ++i;
        } else {
            // An unmatched '%' is copied alone, and the character after it gets its own turn in
            // the next round.
            out += pattern[i];
        }
    }
    return out;
}

// The span refers to one array that lives until the program ends, so callers may keep it. Its
// elements are copies of the constants in the header: compare them by content, not by address.
std::span<const Text> all()
{
    // `static` keeps the array alive after the return; a plain local would leave the span
    // dangling. The length is deduced from the entries, so there is no count to maintain. The list
    // is kept by hand, however: a text declared in the header but not added here still compiles
    // and can be used, yet is absent from what `all` returns. Put a new entry at the place where
    // the header declares it, as the order is promised there.
    static constexpr std::array list = {sheetTitle,
                                        programName,
                                        footer,
                                        sheetOfSheets,
                                        solutionLabel,
                                        classLabel,
                                        documentTitle,
                                        solutionTitle,
                                        nameLine,
                                        inputs,
                                        tooWideForAWord,
                                        highLevelListing,
                                        registerListing,
                                        highLevelResults,
                                        registerResults,
                                        stoppedWith,
                                        marksExplained,
                                        causesHeading,
                                        savedNote,
                                        traceHeading,
                                        solutionExplained,
                                        classInstruction,
                                        stepColumn,
                                        lineColumn,
                                        instructionColumn,
                                        highLevelColumn,
                                        csvHighLevelColumn,
                                        csvPatternColumn,
                                        csvNoteColumn,
                                        onePass,
                                        passes,
                                        leftOut,
                                        fileName,
                                        dialogTitle,
                                        dialogName,
                                        dialogDescription,
                                        outputGroup,
                                        printChoice,
                                        pdfChoice,
                                        csvChoice,
                                        versionGroup,
                                        solutionsChoice,
                                        classChoice,
                                        bothChoice,
                                        passesLabel,
                                        passesName,
                                        passesTip,
                                        noLoopTip,
                                        filledGroup,
                                        filledColumn,
                                        printButton,
                                        saveButton,
                                        cancelButton,
                                        saveTitle,
                                        pdfFilter,
                                        csvFilter,
                                        printTitle,
                                        noPrinter,
                                        noPrinterHelp,
                                        pdfInsteadButton,
                                        noFileName,
                                        isAFolder,
                                        noSuchFolder,
                                        folderIsAFile,
                                        noWritePermission,
                                        cannotCreate,
                                        notWritten,
                                        nothingSaved,
                                        unknownArgument,
                                        givenTwice,
                                        missingPage,
                                        unknownPage,
                                        missingNumbers,
                                        oneNumber,
                                        twoNumbers,
                                        emptyNumber,
                                        notANumber,
                                        numberOutOfRange,
                                        badPasses,
                                        classAndBoth,
                                        csvHasNoVersions,
                                        missingOut,
                                        badExtension,
                                        noPage,
                                        noNumbers,
                                        noPasses,
                                        noFile,
                                        panelButton,
                                        panelButtonName,
                                        panelButtonTip};
    return list;
}

} // namespace tavelin::worksheet::texts
