"""The five-pointed star the window sprites draw (ratings, medals, podiums, car grades)."""

import math

from make_ads import polygon, union


def star_shape(cx, cy, r_out, r_in):
    # Five convex kites about the centre make a star.
    kites = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        a_l, a_r = a - math.radians(36), a + math.radians(36)
        kites.append(polygon([(cx + r_out * math.cos(a), cy + r_out * math.sin(a)),
                              (cx + r_in * math.cos(a_r), cy + r_in * math.sin(a_r)),
                              (cx, cy),
                              (cx + r_in * math.cos(a_l), cy + r_in * math.sin(a_l))]))
    return union(*kites)
