// placeholder replaced by the FITS writer
#pragma once
