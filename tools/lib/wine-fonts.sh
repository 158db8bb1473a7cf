# shellcheck shell=sh disable=SC2034  # sourced; its variable is used by the sourcing scripts
# Shared by tools/wine/with-wine-display.sh and tools/preview.sh (sourced,
# not run): the fonts a prefix gets, so that the tests, the headless
# previews and a preview on the author's own display draw every text alike.
#
# Debian's Wine does not load its own fonts (fonts-wine) by itself, and a
# prefix without them draws every face, Tahoma and MS Sans Serif included, in
# DejaVu Sans, wider than Windows does: a text cut off on Windows would look
# whole. So the fonts are copied into the prefix, and the faces the menus
# name that Wine lacks are replaced by metric-compatible ones
# (fonts-liberation) or by Tahoma.

WINE_FONT_FOLDER=/usr/share/wine/fonts

# "Face:Replacement", one pair a line.
wine_font_replacements() {
  printf '%s\n' "Arial:Liberation Sans" "Times New Roman:Liberation Serif" "Courier New:Liberation Mono" \
    "MS Sans Serif:Tahoma"
}

# A text in a script the selected face lacks (Greek in Wine's Tahoma, or
# Chinese and Japanese in any of them) takes its characters from a linked
# font, as Windows' font linking does with the fonts it names for its own
# faces (HKLM ...\FontLink\SystemLink). Wine finds the links by the face it
# selected, after the replacements above, and a bold face is a face of its
# own, so each is linked by that name to WenQuanYi Micro Hei
# (fonts-wqy-microhei, found through fontconfig), which holds Greek,
# Cyrillic, Chinese and Japanese.
WINE_FONT_LINK_KEY='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
WINE_FONT_LINK='wqy-microhei.ttc,WenQuanYi Micro Hei'
wine_font_links() {
  printf '%s\n' "Tahoma" "Tahoma Bold" "Liberation Sans" "Liberation Sans Bold"
}
