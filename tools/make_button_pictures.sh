#!/bin/sh
# Remakes the main screen's button pictures in assets/image/ (ImageMagick): a chosen and an
# other look for the map buttons (220 x 86) and for the group and character buttons (220 x 96).
# A chosen button has a gold frame; the others a muted one. Usage: tools/make_button_pictures.sh
set -eu
out=$(cd "$(dirname "$0")/.." && pwd)/assets/image
picture() { # name width height top bottom frame border
    convert -size "$(($2 - 2 * $7))x$(($3 - 2 * $7))" "gradient:$4-$5" -bordercolor "$6" -border "$7" \
        -depth 8 "PNG24:$out/$1.png"
}
picture map_chosen 220 86 '#3F77AE' '#24476B' '#E0C060' 3
picture map_other 220 86 '#323949' '#232835' '#4A5366' 2
picture group_chosen 220 96 '#8A4030' '#5A2A22' '#E0C060' 3
picture group_other 220 96 '#33293D' '#231C2B' '#4E4259' 2
