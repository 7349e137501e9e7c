"""What stands in for a picture that cannot be loaded."""
import canvas

CROSS = (208, 32, 32)

image, pen = canvas.new(28, 30, canvas.WHITE)
pen.rectangle((7, 7, 20, 22), canvas.WHITE, (128, 128, 128))
for shift in (0, 1):
    pen.line((10 + shift, 11, 16 + shift, 18), CROSS)
    pen.line((16 + shift, 11, 10 + shift, 18), CROSS)
canvas.save_bitmap("broken_picture", image)
