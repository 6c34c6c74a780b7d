// The platform interface the program is written against: the Windows 3.x
// types, constants and calls it uses, and nothing else. Each library of the
// layer declares its calls in a header of its own; this header gathers the
// headers of the libraries the including code links, so that a call into a
// library it does not link is not even declared. The program includes this
// header only.
#pragma once

#include "win16/windef.h"

#ifdef WIN16_LINKS_profile
#include "win16/winprofile.h"
#endif
#ifdef WIN16_LINKS_wsprintf
#include "win16/wsprintf.h"
#endif
#ifdef WIN16_LINKS_kernel
#include "win16/winbase.h"
#endif
#ifdef WIN16_LINKS_gdi
#include "win16/wingdi.h"
#endif
#ifdef WIN16_LINKS_user
#include "win16/winuser.h"
#endif
#ifdef WIN16_LINKS_commdlg
#include "win16/commdlg.h"
#endif
#ifdef WIN16_LINKS_winhelp
#include "win16/winhelp.h"
#endif
