/* resource 158 */
#include <stdio.h>
