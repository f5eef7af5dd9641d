package JavaUtil;

public class GUI_Helpers {
    // resource 103
}
