#!/usr/bin/python3
"""Draws every picture of the calculator: the skin (keys up and down), the base switch, the
outline mask, the LCD glyphs, the indicators, the tray button, the icon and the menu pictures,
and the contact sheet docs/artwork.png; the icon also at the icon theme's sizes into
resources/hicolor. Every picture but the icon (already drawn at 32 and 256 pixels) is drawn
again at 1.5x and 2x into files with an "@1.5x" / "@2x" suffix (PNG where the 1x file is a
bitmap), with the 2x contact sheet docs/artwork@2x.png.

Needs Pillow and the fonts DejaVu Sans and WenQuanYi Zen Hei (apt-get install python3-pil
fonts-dejavu-core fonts-wqy-zenhei). The pictures are committed, so a build never runs this.
The key rectangles are read from engine/KeyTable.cpp, the one place that holds them.
"""
import os
import re
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.normpath(os.path.join(HERE, ".."))

W, H = 432, 439
SS = 4  # supersampling of the body and the keys
LCD_BG = (198, 234, 244)
LCD_INK = (24, 34, 40)

SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SANS_COND_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"


def font(path, size):
    return ImageFont.truetype(path, size)


# --- key table -----------------------------------------------------------------------------

def read_keys():
    """Each key's rectangle and printed legend, from the key table the program is built from."""
    src = open(os.path.join(ROOT, "engine", "KeyTable.cpp"), encoding="utf-8").read()
    text = r'"((?:[^"\\]|\\.)*)"'
    keys = {}
    for m in re.finditer(r'KEY\((\w+),\s*' + text + r',\s*' + text + r',\s*\w+,\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)', src):
        keys[m.group(1)] = (tuple(int(m.group(i)) for i in range(4, 8)), m.group(2))
    for m in re.finditer(r'KeyDef\{KeyId::(\w+),\s*"\w+",\s*' + text + r'[^{]*\{(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\}', src):
        keys[m.group(1)] = (tuple(int(m.group(i)) for i in range(3, 7)), m.group(2))
    return keys


# style: (cap colour, legend colour)
STYLES = {
    "digit": ((222, 221, 214), (30, 32, 36)),
    "hex": ((196, 201, 206), (30, 32, 36)),
    "op": ((92, 104, 122), (245, 246, 248)),
    "bit": ((70, 78, 90), (235, 238, 242)),
    "equals": ((226, 124, 38), (255, 255, 255)),
    "clear": ((196, 66, 48), (255, 255, 255)),
    "mem": ((58, 63, 71), (226, 230, 236)),
    "fn": ((46, 50, 57), (240, 242, 245)),
    "wide": ((72, 112, 96), (245, 248, 245)),
    "voice": ((60, 96, 120), (245, 248, 250)),
}

SUP = "\u207b\u00b9"  # ⁻¹
# The second legend above a key (its right-button function) and the key's style; the printed
# legend itself comes from the key table.
LEGENDS = {
    **{f"k{d}": (None, "digit") for d in range(10)},
    **{f"k{c}": (None, "hex") for c in "abcdef"},
    "kp": (None, "digit"), "kzf": (None, "digit"),
    "tg": (None, "clear"), "ce": (None, "clear"), "c": (None, "clear"),
    "kadd": (None, "op"), "ksub": (None, "op"), "ksum": (None, "op"),
    "kdiv": (None, "op"), "kdy": (None, "equals"),
    "kmod": (None, "bit"), "kor": (None, "bit"), "kand": (None, "bit"),
    "kxor": (None, "bit"), "knot": (None, "bit"), "kint": (None, "bit"),
    "k_shl": ("<<1", "bit"), "k_shr": (">>1", "bit"),
    "madd": (None, "mem"), "msub": (None, "mem"), "msum": (None, "mem"),
    "mdiv": (None, "mem"), "mc": (None, "mem"), "mr": (None, "mem"),
    "ms": (None, "mem"),
    "pi": ("常数", "fn"), "jd_hd": (None, "fn"),
    "ksin": ("sin" + SUP, "fn"), "kcos": ("cos" + SUP, "fn"),
    "ktan": ("tan" + SUP, "fn"), "kcot": ("cot" + SUP, "fn"),
    "ksec": ("sec" + SUP, "fn"), "kcsc": ("csc" + SUP, "fn"),
    "ksinh": ("sinh" + SUP, "fn"), "kcosh": ("cosh" + SUP, "fn"),
    "ktanh": ("tanh" + SUP, "fn"), "kcoth": ("coth" + SUP, "fn"),
    "ksech": ("sech" + SUP, "fn"), "kcsch": ("csch" + SUP, "fn"),
    "kpf": ("\u221ax", "fn"), "klf": ("\u221bx", "fn"),
    "kycf": ("\u02b8\u221ax", "fn"), "klog": (None, "fn"),
    "kds": (None, "fn"), "kjc": (None, "fn"),
    "kdwhs": (None, "wide"), "voice": (None, "voice"),
}


# --- drawing helpers -----------------------------------------------------------------------

def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vertical_gradient(size, top, bottom):
    w, h = size
    g = Image.new("RGB", (1, h))
    for y in range(h):
        g.putpixel((0, y), mix(top, bottom, y / max(1, h - 1)))
    return g.resize((w, h))


def rounded_mask(size, box, radius):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=radius, fill=255)
    return m


def text_center(draw, center, text, fnt, fill):
    x0, y0, x1, y1 = draw.textbbox((0, 0), text, font=fnt)
    draw.text((center[0] - (x0 + x1) / 2, center[1] - (y0 + y1) / 2), text, font=fnt, fill=fill)


def legend_font(text, size):
    if any(ord(ch) > 0x2fff for ch in text):
        return font(CJK, size)
    return font(SANS_BOLD if len(text) <= 2 else SANS_COND_BOLD, size)


# --- the calculator body -------------------------------------------------------------------

BODY = (2, 2, W - 3, H - 3)
BODY_RADIUS = 26


def px(v, s):
    """A length in device pixels: whole pixels, so sizes and places stay whole at 1.5x."""
    return int(round(v * s))


def draw_body(s=1):
    k = s * SS
    big = (px(W, s) * SS, px(H, s) * SS)
    body = vertical_gradient(big, (70, 76, 86), (30, 33, 39))
    body = Image.composite(body, Image.new("RGB", big, (255, 255, 255)),
                           rounded_mask(big, tuple(v * k for v in BODY), BODY_RADIUS * k))
    d = ImageDraw.Draw(body)
    # Rim light along the top and the left, shade along the bottom and the right.
    d.rounded_rectangle(tuple(v * k for v in BODY), radius=BODY_RADIUS * k,
                        outline=(120, 128, 140), width=px(2 * SS, s))
    d.rounded_rectangle(((BODY[0] + 3) * k, (BODY[1] + 3) * k, (BODY[2] - 2) * k, (BODY[3] - 2) * k),
                        radius=(BODY_RADIUS - 3) * k, outline=(44, 48, 55), width=px(SS, s))
    # The silver faceplate around the display.
    plate = (px(10 * SS, s), px(9 * SS, s), px((W - 11) * SS, s), px(133 * SS, s))
    plate_img = vertical_gradient((plate[2] - plate[0], plate[3] - plate[1]), (214, 218, 224), (160, 166, 175))
    for y in range(0, plate_img.size[1], px(3, s)):
        ImageDraw.Draw(plate_img).line((0, y, plate_img.size[0], y), fill=mix((200, 204, 210), (170, 175, 183), y / plate_img.size[1]))
    body.paste(plate_img, plate[:2], rounded_mask((plate[2] - plate[0], plate[3] - plate[1]),
                                                  (0, 0, plate[2] - plate[0] - 1, plate[3] - plate[1] - 1), 14 * k))
    d.rounded_rectangle(plate, radius=14 * k, outline=(236, 238, 242), width=px(SS, s))
    # The LCD bezel: a dark recess with a soft inner shadow, the glass in the LCD colour.
    d.rounded_rectangle((27 * k, 36 * k, 402 * k, 109 * k), radius=8 * k, fill=(40, 44, 50))
    d.rounded_rectangle((29 * k, 38 * k, 400 * k, 107 * k), radius=7 * k, fill=(58, 63, 70))
    d.rectangle((34 * k, 43 * k, (34 + 361) * k - 1, (43 + 59) * k - 1), fill=LCD_BG)
    # The tape line strip below the display.
    d.rounded_rectangle((31 * k, 116 * k, 398 * k, 132 * k), radius=3 * k, fill=(96, 102, 110))
    d.rectangle((33 * k, 118 * k, (33 + 363) * k - 1, (118 + 13) * k - 1), fill=(236, 240, 232))
    body = body.resize((px(W, s), px(H, s)), Image.LANCZOS)
    d = ImageDraw.Draw(body)
    # Brand and model on the faceplate.
    d.text((24 * s, 12 * s), "Tessaro", font=font(SANS_BOLD, px(17, s)), fill=(52, 58, 68))
    d.text((24 * s, 11 * s), "Tessaro", font=font(SANS_BOLD, px(17, s)), fill=(250, 250, 252))
    d.text((330 * s, 17 * s), "TS-2150", font=font(SANS_BOLD, px(11, s)), fill=(70, 76, 86))
    # The caption ends a few pixels before the model name.
    caption_font = font(SANS, px(8, s))
    caption_width = d.textlength("VOICE CALCULATOR", font=caption_font)
    d.text((324 * s - caption_width, 18 * s), "VOICE CALCULATOR", font=caption_font, fill=(82, 88, 98))
    # Keep the picture white outside the body so the outline mask and the picture agree.
    return body


def cap_image(w, h, style, pressed, s=1):
    """A key cap `w` x `h` device pixels big."""
    base, ink = STYLES[style]
    big = (w * SS, h * SS)
    img = Image.new("RGBA", big, (0, 0, 0, 0))
    radius = 5 * s * SS
    line = px(SS, s)
    if pressed:
        top, bottom = mix(base, (0, 0, 0), 0.28), mix(base, (0, 0, 0), 0.12)
    else:
        top, bottom = mix(base, (255, 255, 255), 0.22), mix(base, (0, 0, 0), 0.18)
    cap = vertical_gradient(big, top, bottom).convert("RGBA")
    mask = rounded_mask(big, (0, 0, big[0] - 1, big[1] - 1), radius)
    img.paste(cap, (0, 0), mask)
    d = ImageDraw.Draw(img)
    if pressed:
        d.rounded_rectangle((0, 0, big[0] - 1, big[1] - 1), radius=radius, outline=mix(base, (0, 0, 0), 0.5) + (255,), width=line)
        d.line((radius, line, big[0] - radius, line), fill=mix(base, (0, 0, 0), 0.45) + (255,), width=line)
    else:
        d.rounded_rectangle((0, 0, big[0] - 1, big[1] - 1), radius=radius, outline=mix(base, (0, 0, 0), 0.45) + (255,), width=line)
        d.line((radius, int(1.5 * SS * s), big[0] - radius, int(1.5 * SS * s)), fill=mix(base, (255, 255, 255), 0.55) + (255,), width=line)
    return img.resize((w, h), Image.LANCZOS), ink


def draw_key(canvas, name, rect, legend, pressed, s=1):
    x, y, w, h = rect
    second, style = LEGENDS[name]
    inset = 2
    cw, ch = w - 2 * inset, h - 2 * inset - 1
    shift = 1 if pressed else 0
    if not pressed:
        shadow = Image.new("L", (px(w + 8, s), px(h + 8, s)), 0)
        ImageDraw.Draw(shadow).rounded_rectangle(
            tuple(px(v, s) for v in (4 + inset, 4 + inset + 2, 4 + inset + cw, 4 + inset + ch + 2)), radius=5 * s, fill=150)
        shadow = shadow.filter(ImageFilter.GaussianBlur(1.6 * s))
        canvas.paste(Image.new("RGB", shadow.size, (8, 9, 11)), (px(x - 4, s), px(y - 4, s)), shadow)
    cap, ink = cap_image(px(cw, s), px(ch, s), style, pressed, s)
    canvas.paste(cap, (px(x + inset + shift, s), px(y + inset + shift, s)), cap)
    d = ImageDraw.Draw(canvas)
    cx = (x + inset + shift + cw / 2) * s
    if second:
        small = legend_font(second, px(8 if w < 40 else 9, s))
        text_center(d, (cx, (y + inset + shift + 7) * s), second, small, (255, 170, 60))
        size = 12 if len(legend) > 3 else 13
        text_center(d, (cx, (y + inset + shift + ch * 0.62) * s), legend, legend_font(legend, px(size, s)), ink)
    else:
        if len(legend) >= 4 and not any(ord(c) > 0x2fff for c in legend):
            size = 10
        elif any(ord(c) > 0x2fff for c in legend):
            size = 15
        elif len(legend) == 3:
            size = 12 if w < 40 else 13
        elif len(legend) == 2:
            size = 13 if w < 40 else 15
        else:
            size = 20 if h >= 35 else 17
        text_center(d, (cx, (y + inset + shift + ch / 2) * s), legend, legend_font(legend, px(size, s)), ink)


# --- base switch ---------------------------------------------------------------------------

SWITCH_LABELS = {
    "Hex": [("H", (9, 33)), ("E", (9, 45)), ("X", (9, 57))],
    "Dec": [("DEC", (35, 9))],
    "Oct": [("OCT", (75, 10))],
    "Bin": [("B", (87, 43)), ("I", (87, 53)), ("N", (87, 63))],
}
SWITCH_POINT = {"Hex": (14, 45), "Dec": (35, 17), "Oct": (72, 19), "Bin": (82, 53)}
KNOB = (48, 46)


def draw_switch(selected, body_crop, s=1):
    k = s * SS
    size = (px(96, s), px(72, s))
    big = (size[0] * SS, size[1] * SS)
    img = body_crop.resize(big, Image.LANCZOS)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((1 * k, 1 * k, 95 * k - 1, 71 * k - 1), radius=8 * k, fill=(36, 40, 46), outline=(92, 98, 108), width=px(SS, s))
    kx, ky = KNOB
    d.ellipse(((kx - 20) * k, (ky - 20) * k, (kx + 20) * k, (ky + 20) * k), fill=(22, 24, 28))
    knob = vertical_gradient((px(34 * SS, s), px(34 * SS, s)), (190, 195, 202), (96, 102, 112))
    img.paste(knob, (px((kx - 17) * SS, s), px((ky - 17) * SS, s)),
              rounded_mask(knob.size, (0, 0, knob.size[0] - 1, knob.size[1] - 1), 17 * k))
    d.ellipse(((kx - 17) * k, (ky - 17) * k, (kx + 17) * k, (ky + 17) * k), outline=(226, 230, 236), width=px(SS, s))
    sx, sy = SWITCH_POINT[selected]
    d.line((kx * k, ky * k, sx * k, sy * k), fill=(255, 140, 40), width=px(3 * SS, s))
    d.ellipse(((kx - 4) * k, (ky - 4) * k, (kx + 4) * k, (ky + 4) * k), fill=(60, 64, 70))
    img = img.resize(size, Image.LANCZOS)
    d = ImageDraw.Draw(img)
    for base, parts in SWITCH_LABELS.items():
        on = base == selected
        color = (255, 214, 90) if on else (150, 156, 166)
        fnt = font(SANS_BOLD, px(10 if on else 9, s))
        for text, pos in parts:
            if on:
                text_center(d, (pos[0] * s, (pos[1] + 1) * s), text, fnt, (90, 60, 10))
            text_center(d, (pos[0] * s, pos[1] * s), text, fnt, color)
    return img


# --- LCD glyphs and indicators -------------------------------------------------------------

# Segments a..g as polygons in a 21 × 48 cell.
def segments():
    t = 4  # thickness
    l, r = 4, 17
    top, mid, bot = 4, 24, 44
    def hbar(y):
        return [(l + 2, y), (r - 2, y), (r, y + t / 2), (r - 2, y + t), (l + 2, y + t), (l, y + t / 2)]
    def vbar(x, y0, y1):
        return [(x + t / 2, y0), (x + t, y0 + 2), (x + t, y1 - 2), (x + t / 2, y1), (x, y1 - 2), (x, y0 + 2)]
    return {
        "a": hbar(top - t / 2 + 1),
        "g": hbar(mid - t / 2),
        "d": hbar(bot - t / 2 - 1),
        "f": vbar(l - t / 2, top + 1, mid - 1),
        "b": vbar(r - t / 2, top + 1, mid - 1),
        "e": vbar(l - t / 2, mid + 1, bot - 1),
        "c": vbar(r - t / 2, mid + 1, bot - 1),
    }


GLYPH_SEGMENTS = {
    "D0": "abcdef", "D1": "bc", "D2": "abged", "D3": "abgcd", "D4": "fgbc", "D5": "afgcd",
    "D6": "afgedc", "D7": "abc", "D8": "abcdefg", "D9": "abcdfg", "DA": "abcefg", "DB": "cdefg",
    "DC": "adef", "DD": "bcdeg", "DE": "adefg", "DFF": "aefg", "DF": "g",
}


def draw_glyph(name, s=1):
    k = s * SS
    size = (px(21, s), px(48, s))
    big = (size[0] * SS, size[1] * SS)
    img = Image.new("RGB", big, LCD_BG)
    d = ImageDraw.Draw(img)
    segs = segments()
    lit = GLYPH_SEGMENTS.get(name, "")
    # A slight forward slant, as on real seven-segment displays.
    def slant(poly):
        return [((x + (48 - y) * 0.06) * k, y * k) for x, y in poly]
    # Lit segments only: blank cells show the bare glass, so a glyph carries no unlit shadow.
    if name in GLYPH_SEGMENTS:
        for seg in lit:
            d.polygon(slant(segs[seg]), fill=LCD_INK)
    elif name == "DP":
        d.ellipse((2 * k, 40 * k, 7 * k, 45 * k), fill=LCD_INK)
    elif name == "DQW":
        d.ellipse((8 * k, 2 * k, 13 * k, 7 * k), fill=LCD_INK)
        d.polygon([(11 * k, 6 * k), (13 * k, 5 * k), (10 * k, 12 * k), (8.5 * k, 11.5 * k)], fill=LCD_INK)
    return img.resize(size, Image.LANCZOS)


def lcd_picture(size, draw_fn, s=1):
    size = (px(size[0], s), px(size[1], s))
    big = (size[0] * SS, size[1] * SS)
    img = Image.new("RGB", big, LCD_BG)
    draw_fn(ImageDraw.Draw(img), s * SS)
    return img.resize(size, Image.LANCZOS)


def caption(text):
    def fn(d, s):
        text_center(d, (10 * s, 5.5 * s), text, font(SANS_BOLD, int(round(8 * s))), LCD_INK)
    return fn


def speaker(d, s):
    d.polygon([(3 * s, 4 * s), (6 * s, 4 * s), (10 * s, 1 * s), (10 * s, 10 * s), (6 * s, 7 * s), (3 * s, 7 * s)], fill=LCD_INK)
    for r in (3, 5):
        d.arc(((11 - r) * s, (5.5 - r) * s, (11 + r) * s, (5.5 + r) * s), -50, 50, fill=LCD_INK, width=int(round(s)))


def hand(d, s):
    # A pointing hand: the palm, a finger to the right, a cuff.
    d.rectangle((2 * s, 3 * s, 5 * s, 10 * s), fill=LCD_INK)
    d.rounded_rectangle((5 * s, 4 * s, 12 * s, 10 * s), radius=2 * s, fill=LCD_INK)
    d.rounded_rectangle((11 * s, 4 * s, 18 * s, 6.4 * s), radius=1.2 * s, fill=LCD_INK)
    d.line((7 * s, 7 * s, 12 * s, 7 * s), fill=LCD_BG, width=max(1, int(s // 2)))


def op_sign(kind):
    def fn(d, s):
        c = 4.5 * s
        if kind in "+-":
            d.rectangle((1 * s, 3.8 * s, 8 * s, 5.2 * s), fill=LCD_INK)
        if kind == "+":
            d.rectangle((3.8 * s, 1 * s, 5.2 * s, 8 * s), fill=LCD_INK)
        if kind == "x":
            d.line((1.5 * s, 1.5 * s, 7.5 * s, 7.5 * s), fill=LCD_INK, width=int(1.4 * s))
            d.line((7.5 * s, 1.5 * s, 1.5 * s, 7.5 * s), fill=LCD_INK, width=int(1.4 * s))
        if kind == "/":
            d.rectangle((1 * s, 3.9 * s, 8 * s, 5.1 * s), fill=LCD_INK)
            d.ellipse((c - 1 * s, 0.8 * s, c + 1 * s, 2.8 * s), fill=LCD_INK)
            d.ellipse((c - 1 * s, 6.2 * s, c + 1 * s, 8.2 * s), fill=LCD_INK)
    return fn


# --- small pictures ------------------------------------------------------------------------

def tray_button(pressed, backdrop, s=1):
    """The button drawn over `backdrop`, the 31 x 19 piece of faceplate it sits on."""
    k = s * SS
    size = (px(31, s), px(19, s))
    big = (size[0] * SS, size[1] * SS)
    img = backdrop.resize(big, Image.LANCZOS)
    d = ImageDraw.Draw(img)
    top, bottom = ((70, 76, 86), (96, 102, 112)) if pressed else ((128, 136, 148), (64, 70, 80))
    cap = vertical_gradient((px(29 * SS, s), px(17 * SS, s)), top, bottom)
    img.paste(cap, (px(SS, s), px(SS, s)), rounded_mask(cap.size, (0, 0, cap.size[0] - 1, cap.size[1] - 1), 8 * k))
    d.rounded_rectangle((k, k, 30 * k - 1, 18 * k - 1), radius=8 * k, outline=(40, 44, 50), width=px(SS, s))
    off = k if pressed else 0
    d.polygon([(10 * k + off, 7 * k + off), (21 * k + off, 7 * k + off), (15.5 * k + off, 12.5 * k + off)], fill=(240, 242, 246))
    return img.resize(size, Image.LANCZOS)


def icon(size):
    s = size / 32
    big = (size * SS, size * SS)
    img = Image.new("RGBA", big, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    k = s * SS
    d.rounded_rectangle((3 * k, 1 * k, 29 * k, 31 * k), radius=4 * k, fill=(44, 49, 56, 255), outline=(120, 128, 140, 255), width=max(1, int(0.8 * k)))
    d.rectangle((6 * k, 4 * k, 26 * k, 11 * k), fill=LCD_BG + (255,))
    text_center(d, (18.5 * k, 7.7 * k), "8.8", font(SANS_BOLD, int(6.2 * k)), LCD_INK + (255,))
    for row in range(3):
        for col in range(4):
            x0, y0 = 6 * k + col * 5.2 * k, 14 * k + row * 5.4 * k
            color = (226, 124, 38) if (col == 3 and row == 2) else (92, 104, 122) if col == 3 else (222, 221, 214)
            d.rounded_rectangle((x0, y0, x0 + 4.2 * k, y0 + 4.2 * k), radius=k, fill=color + (255,))
    return img.resize((size, size), Image.LANCZOS)


# The icon theme's sizes, for the menu entry, the launchers and the software centres.
HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
APP_ID = "org.tessaro.Tessaro"


def hicolor_icons():
    for size in HICOLOR_SIZES:
        folder = ensure(os.path.join(OUT, "hicolor", f"{size}x{size}", "apps"))
        icon(size).save(os.path.join(folder, f"{APP_ID}.png"), optimize=True)


def menu_picture(kind, s=1):
    k = s * SS
    size = (px(16, s), px(16, s))
    big = (size[0] * SS, size[1] * SS)
    img = Image.new("RGBA", big, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if kind in ("checked", "unchecked"):
        d.rounded_rectangle((2 * k, 2 * k, 14 * k, 14 * k), radius=2 * k, fill=(255, 255, 255, 255), outline=(80, 88, 100, 255), width=px(SS, s))
    if kind in ("checked", "check"):
        d.line([(4 * k, 8.5 * k), (7 * k, 11.5 * k), (12.5 * k, 4.5 * k)], fill=(30, 130, 60, 255), width=int(2.2 * k), joint="curve")
    return img.resize(size, Image.LANCZOS)


def button_picture(kind, s=1):
    """The small pictures on the tax panel's buttons: an equals sign on a key, a red cross."""
    k = s * SS
    size = (px(16, s), px(16, s))
    big = (size[0] * SS, size[1] * SS)
    img = Image.new("RGBA", big, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if kind == "calc":
        d.rounded_rectangle((1 * k, 1 * k, 15 * k, 15 * k), radius=3 * k, fill=(226, 124, 38, 255), outline=(150, 72, 16, 255), width=px(SS, s))
        for y in (6, 10):
            d.rounded_rectangle((4 * k, y * k - k, 12 * k, y * k + k), radius=k // 2, fill=(255, 255, 255, 255))
    else:
        for a, b in (((4, 4), (12, 12)), ((12, 4), (4, 12))):
            d.line([(a[0] * k, a[1] * k), (b[0] * k, b[1] * k)], fill=(196, 40, 32, 255), width=int(2.6 * k))
    return img.resize(size, Image.LANCZOS)


# --- file writers --------------------------------------------------------------------------

def save_bmp_palette(img, path, bits):
    """An uncompressed BMP with a palette of 2**bits colours, bottom-up rows."""
    colors = 1 << bits
    q = img.convert("RGB").quantize(colors=colors, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = q.getpalette()[: 3 * colors]
    palette += [0] * (3 * colors - len(palette))
    w, h = q.size
    row_bytes = ((w * bits + 31) // 32) * 4
    pixels = q.load()
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(w):
            v = pixels[x, y]
            if bits == 8:
                row[x] = v
            else:
                shift = 4 if x % 2 == 0 else 0
                row[x // 2] |= v << shift
        rows.append(bytes(row))
    data = b"".join(rows)
    pal = b"".join(struct.pack("<BBBB", palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0) for i in range(colors))
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(data), 2835, 2835, colors, 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + data)


def save_jpeg(img, path):
    img.convert("RGB").save(path, "JPEG", quality=92, progressive=False, optimize=False, subsampling=0)


def ensure(path):
    os.makedirs(path, exist_ok=True)
    return path


# --- main ----------------------------------------------------------------------------------

# Each density with the suffix its files carry; 1x keeps the formats and names it always had.
DENSITIES = ((1, ""), (1.5, "@1.5x"), (2, "@2x"))


def draw_set(keys, s, suffix):
    """Every LCD and skin picture at `s` device pixels a logical pixel, from the same description."""
    at = lambda *v: tuple(px(x, s) for x in v)
    skin_dir = ensure(os.path.join(OUT, "skin"))
    body = draw_body(s)
    up = body.copy()
    down = body.copy()
    tray_backdrop = body.crop(at(204, 18, 204 + 31, 18 + 19))
    tray = tray_button(False, tray_backdrop, s)
    up.paste(tray, at(204, 18))
    down.paste(tray, at(204, 18))
    for name, (rect, legend) in keys.items():
        if name == "Image5":
            continue
        draw_key(up, name, rect, legend, pressed=False, s=s)
        draw_key(down, name, rect, legend, pressed=True, s=s)

    switch_crop = body.crop(at(19, 135, 19 + 96, 135 + 72))
    switches = {}
    for base, res in (("Dec", "KDEN"), ("Hex", "KHEX"), ("Oct", "KOCX"), ("Bin", "KBIN")):
        switches[base] = draw_switch(base, switch_crop, s)
        save_jpeg(switches[base], os.path.join(skin_dir, f"{res}{suffix}.jpg"))
    up.paste(switches["Dec"], at(19, 135))
    down.paste(switches["Dec"], at(19, 135))
    save_jpeg(up, os.path.join(skin_dir, f"MAIN_UP{suffix}.jpg"))
    save_jpeg(down.crop(at(0, 138, W, H)).crop(at(0, 0, W, 301)), os.path.join(skin_dir, f"MAIN_DOWN{suffix}.jpg"))

    # The outline mask: black inside the body, white outside, one bit a pixel.
    mask = Image.new("1", at(W, H), 1)
    ImageDraw.Draw(mask).rounded_rectangle(tuple(v * s for v in BODY), radius=BODY_RADIUS * s, fill=0)
    mask.save(os.path.join(skin_dir, f"Image1{suffix}.bmp" if s == 1 else f"Image1{suffix}.png"))

    # The 1x LCD pictures are palette bitmaps; the others PNG.
    glyph_dir = ensure(os.path.join(OUT, "glyphs"))
    glyphs = {}
    for name in list(GLYPH_SEGMENTS) + ["DP", "DQW"]:
        glyphs[name] = draw_glyph(name, s)
        if s == 1:
            save_bmp_palette(glyphs[name], os.path.join(glyph_dir, f"{name}.bmp"), 4 if name == "DQW" else 8)
        else:
            glyphs[name].save(os.path.join(glyph_dir, f"{name}{suffix}.png"), optimize=True)

    ind_dir = ensure(os.path.join(OUT, "indicators"))
    indicators = {
        "sound_on": lcd_picture((20, 11), speaker, s),
        "mem_on": lcd_picture((20, 11), caption("M"), s),
        "error_on": lcd_picture((20, 11), caption("E"), s),
        "angle_jd": lcd_picture((20, 11), caption("DEG"), s),
        "angle_hd": lcd_picture((20, 11), caption("RAD"), s),
        "input_hand": lcd_picture((20, 11), hand, s),
        "add_on": lcd_picture((9, 9), op_sign("+"), s),
        "sub_on": lcd_picture((9, 9), op_sign("-"), s),
        "sum_on": lcd_picture((9, 9), op_sign("x"), s),
        "div_on": lcd_picture((9, 9), op_sign("/"), s),
    }
    for name, img in indicators.items():
        if s == 1:
            save_bmp_palette(img, os.path.join(ind_dir, f"{name}.bmp"), 8)
        else:
            img.save(os.path.join(ind_dir, f"{name}{suffix}.png"), optimize=True)

    icon_dir = ensure(os.path.join(OUT, "icons"))
    tray.save(os.path.join(icon_dir, f"Image7{suffix}.png"))
    tray_button(True, tray_backdrop, s).save(os.path.join(icon_dir, f"Image8{suffix}.png"))
    for kind in ("checked", "unchecked", "check"):
        menu_picture(kind, s).save(os.path.join(icon_dir, f"menu-{kind}{suffix}.png"))
    for kind in ("calc", "close"):
        button_picture(kind, s).save(os.path.join(icon_dir, f"tax-{kind}{suffix}.png"))
    return up, down, switches, glyphs, indicators, tray, tray_backdrop


def main():
    keys = read_keys()
    missing = set(LEGENDS) ^ (set(keys) - {"Image5"})
    if missing:
        raise SystemExit(f"key table and legends differ: {sorted(missing)}")

    for s, suffix in DENSITIES:
        pictures = draw_set(keys, s, suffix)
        if s == 1:
            up, down, switches, glyphs, indicators = pictures[:5]
        elif s == 2:
            contact_sheet(*pictures[:5], s=2, file_name="artwork@2x.png")

    icon_dir = ensure(os.path.join(OUT, "icons"))
    icon(32).save(os.path.join(icon_dir, "tessaro-32.png"))
    icon(256).save(os.path.join(icon_dir, "tessaro-256.png"))
    hicolor_icons()

    contact_sheet(up, down, switches, glyphs, indicators)


def contact_sheet(up, down, switches, glyphs, indicators, s=1, file_name="artwork.png"):
    w, h = up.size
    pressed = up.copy()
    pressed.paste(down.crop((0, px(138, s), w, h)), (0, px(138, s)))
    # Wider glyphs leave no room beside them: the indicators go below.
    sheet = Image.new("RGB", (w * 2 + 60, h + (250 if s == 1 else px(310, s))), (246, 246, 244))
    d = ImageDraw.Draw(sheet)
    label = font(SANS_BOLD, 13)
    d.text((20, 8), "MAIN_UP", font=label, fill=(40, 40, 40))
    d.text((w + 40, 8), "MAIN_DOWN (keys pressed)", font=label, fill=(40, 40, 40))
    sheet.paste(up, (20, 28))
    sheet.paste(pressed, (w + 40, 28))
    y = h + 40
    d.text((20, y), "Base switch", font=label, fill=(40, 40, 40))
    for i, base in enumerate(("Hex", "Dec", "Oct", "Bin")):
        sheet.paste(switches[base], (20 + i * px(106, s), y + 20))
    x = 20
    y += px(110, s)
    d.text((x, y), "LCD glyphs", font=label, fill=(40, 40, 40))
    names = {str(i): f"D{i}" for i in range(10)}
    names.update({"A": "DA", "B": "DB", "C": "DC", "D": "DD", "E": "DE", "F": "DFF", "-": "DF", ".": "DP", ",": "DQW"})
    text = "0123456789ABCDEF-.,"
    strip = Image.new("RGB", (px(len(text) * 25 + 8, s), px(58, s)), LCD_BG)
    for i, ch in enumerate(text):
        strip.paste(glyphs[names[ch]], (px(4 + i * 25, s), px(5, s)))
    sheet.paste(strip, (x, y + 20))
    x, y2 = (520, y) if s == 1 else (20, y + px(70, s))
    d.text((x, y2), "Indicators", font=label, fill=(40, 40, 40))
    row = Image.new("RGB", (px(380, s), px(58, s)), LCD_BG)
    at = px(6, s)
    for name, img in indicators.items():
        big = img.resize((img.size[0] * 2, img.size[1] * 2), Image.NEAREST)
        row.paste(big, (at, px(29, s) - big.size[1] // 2))
        at += big.size[0] + px(6, s)
    sheet.paste(row, (x, y2 + 20))
    docs = ensure(os.path.join(ROOT, "docs"))
    sheet.save(os.path.join(docs, file_name), optimize=True)


if __name__ == "__main__":
    main()
