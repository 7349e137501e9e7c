"""The stacks of sheets beside the print dialog's Collate box."""
import canvas
from canvas import BLACK, WHITE

FACE = (192, 192, 192)  # becomes the colour of the dialog
SIZE = (144, 48)
SHEET = (20, 26)
STEP = 9


def stacks(numbers):
    """Each stack lists its sheets from the front."""
    image, pen = canvas.new(*SIZE)
    pen.fontmode = "1"
    for place, stack in enumerate(numbers):
        spread = STEP * (len(stack) - 1)
        left = SIZE[0] * (2 * place + 1) // (2 * len(numbers)) - (SHEET[0] + spread) // 2
        bottom = (SIZE[1] + SHEET[1] + spread) // 2
        for depth, number in reversed(list(enumerate(stack))):
            x, y = left + depth * STEP, bottom - depth * STEP
            pen.rectangle((x, y - SHEET[1], x + SHEET[0], y), WHITE, BLACK)
            pen.text((x + SHEET[0] - 1, y - 2), str(number), BLACK, canvas.font(11), "rs")
    return image


canvas.save_bitmap("print_uncollated", stacks([(1, 1), (2, 2), (3, 3)]), FACE)
canvas.save_bitmap("print_collated", stacks([(1, 2, 3), (1, 2, 3)]), FACE)
