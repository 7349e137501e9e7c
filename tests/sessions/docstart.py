"""Ctrl+Home in a ".docx" of one page that is longer than the window, opened in the print layout: after Page Down and
Ctrl+End it puts the heading's line at the top of the view, whole, with the room above the heading scrolled away;
Up from there brings the page's top edge into view, and what is typed at the start is saved there."""

import zipfile

from usersession import TEXT_AREA

PAGE = (100, TEXT_AREA[1], 880, TEXT_AREA[3])  # within the page's left and right edges
ROOM_ABOVE = 16  # pixels: the heading's space before, 12 points
SCROLL_STEP = 8  # pixels: the view scrolls by whole steps of this
PACKAGE = "http://schemas.openxmlformats.org/package/2006"
OFFICE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
MAIN = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
HEADING = (
    '<w:p><w:pPr><w:spacing w:before="240"/></w:pPr>'
    '<w:r><w:rPr><w:sz w:val="32"/></w:rPr><w:t>Quarterly report</w:t></w:r></w:p>'
)
PARAGRAPHS = "".join(f"<w:p><w:r><w:t>Notes for region {n}.</w:t></w:r></w:p>" for n in range(1, 31))
PARTS = {
    "[Content_Types].xml": f'<?xml version="1.0"?><Types xmlns="{PACKAGE}/content-types">'
    f'<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    f'<Default Extension="xml" ContentType="application/xml"/>'
    f'<Override PartName="/word/document.xml" ContentType="{MAIN}"/></Types>',
    "_rels/.rels": f'<?xml version="1.0"?><Relationships xmlns="{PACKAGE}/relationships">'
    f'<Relationship Id="r1" Type="{OFFICE}" Target="word/document.xml"/></Relationships>',
    "word/document.xml": '<?xml version="1.0"?>'
    '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
    f"<w:body>{HEADING}{PARAGRAPHS}</w:body></w:document>",
}


def run(user):
    with zipfile.ZipFile(user.files / "report.docx", "w") as package:
        for name, text in PARTS.items():
            package.writestr(name, text)
    user.start_host("report.docx")
    heading = user.shot("opened").lines(PAGE)[0]
    user.key("Next", "Next", "ctrl+End")
    assert user.shot("end").lines(PAGE)[0][1] != heading[1], "the end of the text is below the window"

    # The heading's line at the top, whole: the room above it goes, and at most one step of the scrolling more.
    user.key("ctrl+Home")
    home = user.shot("home").lines(PAGE)[0]
    assert home[3] - home[1] == heading[3] - heading[1] and home[1] >= TEXT_AREA[1], (heading, home)
    assert 0 < heading[1] - home[1] <= ROOM_ABOVE + SCROLL_STEP, (heading, home)

    user.key("Up")
    up = user.shot("up")
    edge = up.lines(PAGE)[0]
    assert edge[3] - edge[1] <= 2 and edge[2] - edge[0] == PAGE[2] - PAGE[0], edge  # the page's top edge
    assert up.lines(PAGE)[1][1] - edge[1] > heading[1] - TEXT_AREA[1], "the top margin shows above the heading"

    user.type("Draft ")
    user.save_as("report.doc", "doc")
    saved = user.document.read_bytes()
    assert "Draft Quarterly report".encode("utf-16-le") in saved or b"Draft Quarterly report" in saved
