#pragma once
// Prints in tests go to the PDF printer, writing into a folder of the test; the text of the
// PDF files is read back with pdftotext (poppler-utils).
#include <optional>
#include <string>
#include <vector>

namespace corvanel::test {

// While it lives, every print goes to the PDF printer, which writes into `folder`.
class PdfPrints {
public:
    explicit PdfPrints(std::string folder);
    ~PdfPrints();
    PdfPrints(const PdfPrints&) = delete;
    PdfPrints& operator=(const PdfPrints&) = delete;

    const std::string& Folder() const { return folder_; }
    // The PDF files written so far, by name.
    std::vector<std::string> Files() const;

private:
    std::string folder_;
};

// True when pdftotext can be run (tests that read prints back skip otherwise).
bool CanReadPdf();
// The text of each page of a PDF file, laid out as printed; fails the test and returns
// nothing when the file cannot be read.
std::vector<std::string> PdfPageTexts(const std::string& path);
// A word on a page of a PDF file, with its box in points from the page's top left.
struct PdfWord {
    int page = 0;  // from 1
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::vector<PdfWord> PdfWords(const std::string& path);
// The size of the first page in points, "595 x 842".
std::string PdfPageSize(const std::string& path);

}  // namespace corvanel::test
