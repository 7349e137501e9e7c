#pragma once

#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"

// Chooses the language and the pattern of date fields.
class CDlgDateTime : public CDialog
{
public:
    // Indexes of the language list: Korean, English, Japanese.
    CDlgDateTime(int language, std::span<const int> patternOfLanguage, CWindow parent);

    // After OK.
    int GetLanguage() const { return m_language; }
    int GetPattern() const { return m_pattern; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;

private:
    void OnLanguageChange();
    void FillPatterns();

    CComboBox m_languages;
    CListBox m_patterns;
    std::vector<int> m_patternOfLanguage;
    int m_language = -1;
    int m_pattern = -1;

    DECLARE_MESSAGE_MAP()
};
