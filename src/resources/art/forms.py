"""The still pictures of form controls: check boxes, radio buttons, scroll arrows, button faces and objects."""
import canvas

FACE = (236, 233, 216)
EDGE = (28, 81, 128)
MARK = (33, 161, 33)
SHADE = (172, 168, 153)
LIGHT = (255, 255, 255)
ARROW = (77, 97, 133)


def box(checked):
    image, pen = canvas.new(13, 13, canvas.WHITE)
    pen.rectangle((0, 0, 12, 12), canvas.WHITE, EDGE)
    if checked:
        pen.line((3, 6, 5, 8), MARK, 2)
        pen.line((5, 8, 9, 3), MARK, 2)
    return image


def radio(selected):
    image, pen = canvas.new(13, 13, canvas.WHITE)
    pen.ellipse((0, 0, 12, 12), canvas.WHITE, EDGE)
    if selected:
        pen.ellipse((4, 4, 8, 8), MARK, MARK)
    return image


def arrow(width, height, up):
    image, pen = canvas.new(width, height, FACE)
    pen.rectangle((0, 0, width - 1, height - 1), FACE, SHADE)
    middle = width // 2
    tip, base = (height // 2 - 2, height // 2 + 1) if up else (height // 2 + 1, height // 2 - 2)
    pen.polygon([(middle - 3, base), (middle + 3, base), (middle, tip)], ARROW)
    return image


def button(part):
    image, pen = canvas.new(7, 21, FACE)
    pen.line((0, 20, 6, 20), SHADE)
    pen.line((0, 0, 6, 0), LIGHT)
    if part == "left":
        pen.line((0, 0, 0, 20), EDGE)
    if part == "right":
        pen.line((6, 0, 6, 20), EDGE)
    pen.line((0, 0, 6, 0), EDGE)
    pen.line((0, 20, 6, 20), EDGE)
    return image


def placeholder():
    image, pen = canvas.new(26, 28, canvas.WHITE)
    pen.polygon([(5, 3), (17, 3), (21, 7), (21, 25), (5, 25)], canvas.WHITE, (128, 128, 128))
    pen.rectangle((8, 8, 12, 12), (208, 32, 32))
    pen.ellipse((13, 13, 18, 18), (32, 96, 208))
    pen.polygon([(8, 22), (11, 16), (14, 22)], (32, 160, 32))
    return image


canvas.save_bitmap("form_check", box(False))
canvas.save_bitmap("form_check_on", box(True))
canvas.save_bitmap("form_radio", radio(False))
canvas.save_bitmap("form_radio_on", radio(True))
canvas.save_bitmap("form_small_arrow_up", arrow(16, 8, True))
canvas.save_bitmap("form_small_arrow_down", arrow(16, 8, False))
canvas.save_bitmap("form_arrow_up", arrow(16, 16, True))
canvas.save_bitmap("form_arrow_down", arrow(16, 16, False))
for part in ("left", "middle", "right"):
    canvas.save_bitmap(f"form_button_{part}", button(part))
canvas.save_bitmap("form_object", placeholder())
