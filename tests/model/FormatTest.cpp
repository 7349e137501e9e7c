#include "ModelTesting.h"

#include "model/format/StyleSheet.h"

TEST(CharFormat, TableKeepsEachFormatOnceAndDegradesWhenFull)
{
    CCharFormatTable table;
    CCharFormat anchor;
    anchor.kind = CellKind::Anchor;
    EXPECT_EQ(table.FindOrAdd({}), 0);
    EXPECT_EQ(table.FindOrAdd(anchor), 1);
    table.Append(anchor);
    EXPECT_EQ(table.FindOrAdd({}), 0);
    EXPECT_EQ(table.FindOrAdd(anchor), 1);
    EXPECT_EQ(table.GetAt(500), CCharFormat());

    CCharFormat colored;
    while (table.GetCount() < CCharFormatTable::kMaxCount)
    {
        ++colored.textColor;
        table.FindOrAdd(colored);
    }
    EXPECT_EQ(table.FindOrAdd(colored), 0xFFFF);
    anchor.raise = colored.raise = 1;
    EXPECT_EQ(table.FindOrAdd(anchor), 1);
    EXPECT_EQ(table.FindOrAdd(colored), 0);
    EXPECT_EQ(table.GetCount(), 0x10000);
}

TEST(CharFormat, SizesStepByWholePoints)
{
    for (const auto& [size, step, expected] : {std::tuple{210, FormatStep::Up, 220},
                                               {40, FormatStep::Down, 20},
                                               {30, FormatStep::Down, 20},
                                               {65, FormatStep::Down, 40}})
    {
        CCharFormat format;
        format.SetSize(size);
        ApplyCharFormatMask(format, {}, CharFormatMask::WideSize, step);
        EXPECT_EQ(format.wideSize, expected);
        EXPECT_EQ(format.latinSize, size);
    }
}

TEST(CharFormat, MaskSelectsWhatIsAppliedAndCompared)
{
    CCharFormat target, source;
    target.attributes = CharAttr::Bold | CharAttr::Italic | CharAttr::Superscript;
    target.textColor = 5;
    source.textColor = kNoColor;
    source.wideSize = 300;
    ApplyCharFormatMask(target, source, CharFormatMask::Bold | CharFormatMask::TextColor | CharFormatMask::WideSize);
    EXPECT_EQ(target.attributes, CharAttr::Italic | CharAttr::Superscript);
    EXPECT_EQ(target.textColor, 5u);
    EXPECT_EQ(target.latinSize, 300);

    using enum CharFormatMask;
    EXPECT_EQ(GetCommonCharFormatMask(target, source, All),
              CharMask(All).Without(Italic | Plain | Script | TextColor | LatinSize));
    ApplyCharFormatMask(target, source, Plain);
    EXPECT_EQ(target.attributes, CharAttr::Superscript);
}

TEST(ParaFormat, TabsStaySortedAndTheTenthDropsOut)
{
    CParaFormat format;
    for (int position = 1000; position >= 100; position -= 100)
        EXPECT_EQ(format.AddTab(position, 0, TabKind::Left), 0);
    EXPECT_EQ(format.AddTab(2000, 0, TabKind::Left), std::nullopt);
    EXPECT_EQ(format.AddTab(300, L'.', TabKind::Right), 2);
    EXPECT_EQ(format.AddTab(150, 0, TabKind::Left), 1);
    EXPECT_EQ(format.tabs.back().position, 900);
    EXPECT_EQ(format.GetTabLeaderAt(250), L'.');
    EXPECT_EQ(format.NextTabStop(200, 250), (TabStop{300, 0, TabKind::Right}));
    EXPECT_EQ(format.NextTabStop(300, 350).position, 350);
    EXPECT_TRUE(format.RemoveTab(0));
    EXPECT_EQ(format.GetTabCount(), 9);

    format.ClearTabs();
    EXPECT_EQ(format.NextTabStop(801, 5000).position, 1600);
    format.defaultTabStep = 0;
    EXPECT_EQ(format.NextTabStop(801, 5000).position, 801);
}

TEST(ParaFormat, LineSpacingByKind)
{
    using enum LineSpacingKind;
    for (const auto& [kind, value, gap, stepped] : {std::tuple{Percent, 150, 120, 160},
                                                    {Percent, 495, 948, 500},
                                                    {Exact, 200, -40, 220},
                                                    {AtLeast, 200, 0, 220},
                                                    {Gap, 30, 30, 50}})
    {
        CParaFormat format;
        format.lineSpacingKind = kind;
        format.lineSpacing = value;
        EXPECT_EQ(format.GetLineGap(240), gap);
        format.StepLineSpacingUp();
        EXPECT_EQ(format.lineSpacing, stepped);
    }
}

TEST(ParaFormat, RulerShowsAHangingParagraphFromItsFirstLine)
{
    for (const auto& [firstIndent, start] : {std::pair{300, 800}, {-300, 500}})
    {
        CParaFormat format, copy;
        format.leftIndent = 500;
        format.firstIndent = firstIndent;
        format.AddTab(900, 0, TabKind::Center);
        EXPECT_EQ(format.ToRulerInfo().firstLineStart, start);
        copy.FromRulerInfo(format.ToRulerInfo());
        EXPECT_EQ(copy, format);
    }
}

TEST(StyleSheet, NewStylesFillTheFirstGap)
{
    CStyleSheet sheet;
    ASSERT_EQ(sheet.GetCount(), 14);
    EXPECT_EQ(sheet.FindByName(L"HTML Address")->id, 14);
    EXPECT_EQ(sheet.FindById(2)->charFormat.latinSize, 480);

    CStyle style;
    EXPECT_EQ(sheet.Add(style), 0);
    ASSERT_TRUE(sheet.RemoveById(3));
    EXPECT_EQ(sheet.FindById(3), nullptr);
    EXPECT_EQ(sheet.IndexOfId(4), 2);
    style.name = sheet.MakeUniqueName();
    style.basedOnId = 3;
    EXPECT_EQ(sheet.Add(style), 3);
    EXPECT_EQ(sheet.GetAt(2)->basedOnId, 0);
    EXPECT_EQ(sheet.MakeUniqueName(), L"Style2");
}

TEST(StyleSheet, ARemovedStyleLeavesNoReferenceForItsReusedId)
{
    CStyleSheet sheet;
    CStyle& follower = *sheet.FindById(4);
    follower.basedOnId = follower.nextId = 3;
    CStyle& self = *sheet.FindById(5);
    self.nextId = 5;
    sheet.ClearBasedOn(3);
    ASSERT_TRUE(sheet.RemoveById(3));
    CStyle unrelated;
    unrelated.name = sheet.MakeUniqueName();
    ASSERT_EQ(sheet.Add(unrelated), 3);
    EXPECT_EQ(std::pair(follower.basedOnId, follower.nextId), std::pair(0, 0));
    EXPECT_EQ(self.nextId, 5);
}

TEST(StyleSheet, InheritanceEndsInACircle)
{
    CStyleSheet sheet;
    CStyle &first = *sheet.FindById(2), &second = *sheet.FindById(3), &third = *sheet.FindById(4);
    first.basedOnId = 3, second.basedOnId = 4, third.basedOnId = 3;
    first.paraFormat.mask = ParaFormatMask::LeftIndent;
    second.paraFormat.mask = ParaFormatMask::RightIndent;
    first.paraFormat.leftIndent = 1, second.paraFormat.rightIndent = 2;
    third.paraFormat.leftIndent = third.paraFormat.rightIndent = third.paraFormat.spaceAfter = 3;
    const CMaskedParaFormat para = GetStyleParaFormat(sheet, first);
    EXPECT_EQ(std::tuple(para.leftIndent, para.rightIndent, para.spaceAfter), std::tuple(1, 2, 3));
    EXPECT_TRUE(sheet.IsDerivedFrom(2, 4));
    EXPECT_FALSE(sheet.IsDerivedFrom(3, 2));

    first.basedOnId = kNormalStyleId;
    first.charFormat.mask = CharFormatMask::Bold;
    const CMaskedCharFormat text = GetStyleCharFormat(sheet, first);
    EXPECT_TRUE(text.Has(CharAttr::Bold));
    EXPECT_EQ(text.wideSize, kDefaultFontSize);
}
