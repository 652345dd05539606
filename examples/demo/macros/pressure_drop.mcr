# Pressure drop along a pipe: the demo's macro. The engine reads this file as
# a session; the form below becomes the Macros page's argument form.
#
# Macro Gui Begin
#   Macro Name = Pressure Drop
#   Macro Subroutine = pressureDrop
#   Macro Report File = pressure_drop_report.html
#   Macro Parameter = About
#     Type = comment
#     Default = Estimates the pressure drop along a pipe and writes a report.
#   Macro Parameter = Pipe
#     Type = string
#     Default = Inlet Pipe
#   Macro Parameter = Segments
#     Type = integer
#     Range = 1, 200
#     Default = 20
#   Macro Parameter = Roughness
#     Type = float
#     Range = 0, 1
#     Default = 0.05
#   Macro Parameter = Fluid
#     Type = combo
#     List = Water, Air, Oil
#     Default = Water
# Macro Gui End

!sub pressureDrop {
!  my ($pipe, $segments, $roughness, $fluid) = @_;
!  my $drop = 0;
!  for my $segment (1 .. $segments) {
!    $drop += segmentDrop($pipe, $segment, $roughness, $fluid);
!  }
!  writeReport("pressure_drop_report.html", $pipe, $fluid, $drop);
!}
